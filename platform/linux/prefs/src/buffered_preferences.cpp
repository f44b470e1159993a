// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/buffered_preferences.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

namespace kavrin::linux_desktop {
namespace fs = std::filesystem;
using platform::PreferenceValue;

namespace {

std::string reasonFor(int error) {
  return std::system_category().message(error);
}

// The path in a problem can be the folder or the lock file, whichever failed, so the message
// prints that one. The file argument serves only the "again" message, where there is no problem to
// take a path from.
void sayOnStandardError(const std::optional<platform::PreferencesDomain::WriteProblem>& problem,
                        const fs::path& file) {
  if (problem) {
    std::fprintf(stderr,
                 "kavrin: settings cannot be saved to %s: %s; the changes are kept and written "
                 "once writing works again\n",
                 problem->path.c_str(), problem->reason.c_str());
  } else {
    std::fprintf(stderr, "kavrin: settings are saved to %s again\n", file.c_str());
  }
}

}  // namespace

// Reads the file on the caller's thread, so value() can answer as soon as the object exists. The
// writer starts last because run() uses wakeFd_ and the maps set up before it.
BufferedPreferencesDomain::BufferedPreferencesDomain(std::shared_ptr<JsonPreferencesDomain> file,
                                                     BufferedPreferencesOptions options,
                                                     PreferencesProblemReport report)
    : file_(std::move(file)),
      options_(options),
      report_(std::move(report)),
      retry_(options.firstRetry) {
  bool found = false;
  if (std::optional<PreferenceMap> values = file_->read(&found)) stored_ = std::move(*values);
  view_ = stored_;
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  writer_ = std::thread([this] { run(); });
}

// The eventfd ends a poll() in run(), and the condition variable ends its fallback wait. The last
// writeNow() comes after the join, on the destroying thread, and takes whatever is still waiting
// without regard to due_.
BufferedPreferencesDomain::~BufferedPreferencesDomain() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  if (wakeFd_ >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
  }
  wake_.notify_all();
  if (writer_.joinable()) writer_.join();
  if (!writeNow()) {
    std::lock_guard lock(mutex_);
    if (problem_) {
      std::fprintf(stderr, "kavrin: settings could not be saved to %s at exit: %s\n",
                   problem_->path.c_str(), problem_->reason.c_str());
    }
  }
  // Closed only after the join, since the writer polls this descriptor until it ends.
  if (wakeFd_ >= 0) ::close(wakeFd_);
}

PreferenceMap BufferedPreferencesDomain::applied(PreferenceMap base,
                                                 const std::vector<Change>& changes) {
  for (const Change& change : changes) change(base);
  return base;
}

std::optional<PreferenceValue> BufferedPreferencesDomain::value(std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = view_.find(key);
  if (it == view_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> BufferedPreferencesDomain::keys() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.reserve(view_.size());
  for (const auto& [k, v] : view_) out.push_back(k);
  return out;
}

bool BufferedPreferencesDomain::set(std::string_view key, PreferenceValue value) {
  std::string k(key);
  // Storing what is there already is no change: the periodic refresh stores the same
  // values again and again.
  {
    std::lock_guard lock(mutex_);
    auto it = view_.find(k);
    // While lost_ is set the file lacks what the view holds, so even an equal value is queued.
    if (it != view_.end() && it->second == value && !lost_) return true;
  }
  // The key and value are owned by the lambda because it runs twice: now on view_, and later on
  // the map read from the file.
  enqueue([k = std::move(k), v = std::move(value)](PreferenceMap& values) {
    values.insert_or_assign(k, v);
  });
  return true;
}

bool BufferedPreferencesDomain::remove(std::string_view key) {
  std::string k(key);
  {
    std::lock_guard lock(mutex_);
    if (view_.find(k) == view_.end() && !lost_) return true;
  }
  enqueue([k = std::move(k)](PreferenceMap& values) {
    if (auto it = values.find(k); it != values.end()) values.erase(it);
  });
  return true;
}

bool BufferedPreferencesDomain::update(const std::function<void(PreferenceMap&)>& change) {
  enqueue(change);
  return true;
}

// Applies the change to view_ and queues the same function for the file. It runs with mutex_ held,
// so a change that called value() or set() on this domain would deadlock.
void BufferedPreferencesDomain::enqueue(Change change) {
  {
    std::lock_guard lock(mutex_);
    change(view_);
    waiting_.push_back(std::move(change));
    if (!due_) {
      // The first change after a quiet spell goes at once; then one write per interval.
      Clock::time_point when = Clock::now();
      // With the default 3 s interval and a last write at 10 s, a change at 11 s is due at 13 s
      // and one at 20 s is due at once. A due time already set stays, so new changes neither
      // postpone a write nor cut short the wait after a failure.
      if (lastWrite_) when = std::max(when, *lastWrite_ + options_.writeInterval);
      due_ = when;
    }
  }
  wake_.notify_all();
  if (wakeFd_ >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wakeFd_, &one, sizeof one);
  }
}

std::optional<platform::PreferencesDomain::WriteProblem> BufferedPreferencesDomain::writeProblem() {
  std::lock_guard lock(mutex_);
  return problem_;
}

std::size_t BufferedPreferencesDomain::waitingChanges() {
  std::lock_guard lock(mutex_);
  return waiting_.size();
}

// Writes on the calling thread without waiting for due_, after any write or reload in progress. On
// false the changes are still queued and the writer tries again.
bool BufferedPreferencesDomain::flush() {
  return writeNow();
}

// Takes the queue, replays it on the file, then merges the result back. writeMutex_ is held
// throughout, but mutex_ only at the two ends, so value() and set() do not wait for the disk.
bool BufferedPreferencesDomain::writeNow() {
  std::lock_guard writing(writeMutex_);
  std::vector<Change> changes;
  PreferenceMap known;
  {
    std::lock_guard lock(mutex_);
    if (waiting_.empty() && !lost_) {
      // A past due time left here with nothing to write would make run() call this again without
      // pause.
      due_.reset();
      return true;
    }
    changes = std::move(waiting_);
    waiting_.clear();
    // The base is stored_, not view_, which already contains the changes. With 5 stored and one +1
    // waiting, a lost file gets 5 + 1 = 6; starting from view_ would count the increment twice and
    // give 7.
    known = stored_;
  }
  PreferenceMap written;
  const bool ok = file_->update(
      [&](PreferenceMap& values, bool found) {
        // A file that went missing or was set aside gets back everything known, not
        // only the changes.
        if (!found) values = known;
        // Replayed on the file's own values: if another process raised a counter from 5 to 7, a
        // waiting +1 stores 8, not 6.
        for (const Change& change : changes) change(values);
      },
      &written);

  std::optional<WriteProblem> said;
  bool sayIt = false;
  bool outside = false;
  {
    std::lock_guard lock(mutex_);
    if (ok) {
      stored_ = std::move(written);
      lost_ = false;
      // Changes queued during the write are not in the file yet, so they are replayed on top. The
      // result differs from view_ when the file held something unknown here: a view of 6 that
      // becomes 8 is reported to the observers.
      PreferenceMap view = applied(stored_, waiting_);
      outside = view != view_;
      view_ = std::move(view);
      lastWrite_ = Clock::now();
      retry_ = options_.firstRetry;
      due_.reset();
      // enqueue() leaves an existing due_ alone, so changes that came during the write need their
      // time set here.
      if (!waiting_.empty()) due_ = *lastWrite_ + options_.writeInterval;
      if (problem_) {
        problem_.reset();
        sayIt = true;
      }
    } else {
      // Nothing is dropped: the changes go back in front of any that came meanwhile.
      changes.insert(changes.end(), std::make_move_iterator(waiting_.begin()),
                     std::make_move_iterator(waiting_.end()));
      waiting_ = std::move(changes);
      WriteProblem problem;
      if (std::optional<JsonPreferencesDomain::Failure> failure = file_->lastFailure()) {
        problem.path = failure->path.string();
        problem.error = failure->error;
      } else {
        problem.path = file_->filePath().string();
        problem.error = EIO;
      }
      problem.reason = reasonFor(problem.error);
      // A retry that fails in the same way is not reported again; a different path or error is.
      if (problem_ != problem) {
        problem_ = problem;
        said = problem;
        sayIt = true;
      }
      // The current wait is used first and doubled afterwards. With the defaults the waits are 1,
      // 2, 4, 8, 16 and 32 s, then 60 s, because 64 is cut to the limit.
      due_ = Clock::now() + retry_;
      retry_ = std::min(retry_ * 2, options_.longestRetry);
    }
  }
  // Callbacks run without mutex_, so they may read values, but writeMutex_ is still held: calling
  // flush() from one would deadlock. They run on whichever thread is writing, which can be a
  // caller of flush().
  if (sayIt) say(said);
  if (outside) notifyObservers();
  return ok;
}

// Holding writeMutex_ keeps a write from slipping in between the read and the merge, which would
// put older values back into stored_. The domain's own writes also raise events and lead here; the
// view then comes out equal and no observer is called.
void BufferedPreferencesDomain::reload() {
  std::lock_guard writing(writeMutex_);
  bool found = false;
  std::optional<PreferenceMap> values = file_->read(&found);
  // A file that cannot be read is left alone; what is known here stays.
  if (!values) return;
  bool outside = false;
  {
    std::lock_guard lock(mutex_);
    // stored_ and view_ stay as they are, since they are the copy writeNow() restores from. If
    // that state is empty, no file is created.
    if (!found) {
      // Deleted or set aside: written again with the whole state, soon.
      lost_ = true;
      if (!due_) due_ = Clock::now();
    } else {
      stored_ = std::move(*values);
      PreferenceMap view = applied(stored_, waiting_);
      outside = view != view_;
      view_ = std::move(view);
    }
  }
  if (outside) notifyObservers();
}

void BufferedPreferencesDomain::say(const std::optional<WriteProblem>& problem) {
  if (report_)
    report_(problem);
  else
    sayOnStandardError(problem, file_->filePath());
}

int BufferedPreferencesDomain::observeOutsideChanges(std::function<void()> changed) {
  std::lock_guard lock(observersMutex_);
  const int id = nextObserver_++;
  observers_.emplace(id, std::move(changed));
  return id;
}

// Once this returns, the callback is not running and will not run again, so what it refers to may
// be destroyed. Calling it from inside an observer would deadlock on observersMutex_.
void BufferedPreferencesDomain::stopObserving(int id) {
  std::lock_guard lock(observersMutex_);
  observers_.erase(id);
}

void BufferedPreferencesDomain::notifyObservers() {
  std::lock_guard lock(observersMutex_);
  for (const auto& [id, changed] : observers_) {
    if (changed) changed();
  }
}

// Each turn either writes what is due or sleeps in poll() until the due time, a wake through
// wakeFd_ or a folder event. Without inotify the loop still writes; it just does not notice
// outside changes.
void BufferedPreferencesDomain::run() {
  const fs::path directory = file_->filePath().parent_path();
  const std::string fileName = file_->filePath().filename().string();
  int notify = options_.watch ? ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC) : -1;
  int watch = -1;
  constexpr std::uint32_t kEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                    IN_CREATE | IN_DELETE_SELF | IN_MOVE_SELF;
  auto addWatch = [&] {
    if (notify < 0 || watch >= 0) return;
    // The folder is watched rather than the file, because each save renames a new file into place
    // and a watch on the old one would not follow.
    watch = ::inotify_add_watch(notify, directory.c_str(), kEvents | IN_ONLYDIR);
    // The folder may not exist yet: a later turn tries again (and reads what is there).
    if (watch >= 0) reload();
  };
  addWatch();

  for (;;) {
    int timeout = -1;
    bool writeDue = false;
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      const Clock::time_point now = Clock::now();
      if (due_) {
        if (*due_ <= now) {
          writeDue = true;
        } else {
          // Rounded up: 0.4 ms left becomes 1 ms. Rounding down would give 0 and spin until the
          // time came.
          timeout =
              static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*due_ - now).count());
        }
      }
    }
    if (writeDue) {
      writeNow();
      // The write may just have created the folder, so it can be watched from now on.
      addWatch();
      continue;
    }
    // Without a watch (no folder yet) look again now and then.
    if (notify >= 0 && watch < 0 && (timeout < 0 || timeout > 2000)) timeout = 2000;
    pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {notify, POLLIN, 0}};
    const int n = ::poll(fds, notify >= 0 ? 2 : 1, timeout);
    // After EINTR the loop goes on: revents is still zero, so neither branch below runs and the
    // next turn computes the timeout afresh.
    if (n < 0 && errno != EINTR) {
      // Should never happen; keep the writer going without busy waiting.
      std::unique_lock lock(mutex_);
      wake_.wait_for(lock, std::chrono::milliseconds(200));
      continue;
    }
    if (fds[0].revents & POLLIN) {
      std::uint64_t count = 0;
      // Reading sets the counter back to zero; otherwise poll() would return at once every time.
      // Several wakes add up to a single read.
      [[maybe_unused]] ssize_t r = ::read(wakeFd_, &count, sizeof count);
    }
    if (notify >= 0 && (fds[1].revents & POLLIN)) {
      // All queued events are drained first, so a burst of them costs one reload. Events for other
      // names, such as the lock or temporary files, do not count.
      bool ours = false;
      alignas(inotify_event) char buffer[4096];
      for (;;) {
        const ssize_t got = ::read(notify, buffer, sizeof buffer);
        if (got <= 0) break;
        for (ssize_t at = 0; at < got;) {
          const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
          if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
            // The folder itself went: watch it again once it is back.
            if (watch >= 0) ::inotify_rm_watch(notify, watch);
            watch = -1;
            ours = true;
          } else if (event->len > 0 && fileName == event->name) {
            ours = true;
          }
          at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      }
      if (ours) reload();
      addWatch();
    }
  }
  if (notify >= 0) ::close(notify);
}

// --- the factory ---------------------------------------------------------------------

BufferedPreferencesFactory::BufferedPreferencesFactory(std::optional<fs::path> directory,
                                                       BufferedPreferencesOptions options,
                                                       PreferencesProblemReport report)
    : directory_(directory ? std::move(directory) : defaultPreferencesDirectory()),
      options_(options),
      report_(std::move(report)) {}

// Callers may still hold domains they opened, whose destructors then run later, so the waiting
// changes are written here.
BufferedPreferencesFactory::~BufferedPreferencesFactory() {
  flush();
}

std::shared_ptr<platform::PreferencesDomain> BufferedPreferencesFactory::open(
    std::string_view name) {
  if (!directory_ || !isValidPreferencesDomainName(name)) return nullptr;
  std::lock_guard lock(mutex_);
  auto it = domains_.find(name);
  if (it == domains_.end()) {
    // No report is passed on, so the file's own fixed messages go to standard error; report_
    // receives only the write problems.
    auto file = std::make_shared<JsonPreferencesDomain>(std::string(name), *directory_);
    it = domains_
             .emplace(std::string(name), std::make_shared<BufferedPreferencesDomain>(
                                             std::move(file), options_, report_))
             .first;
  }
  return it->second;
}

bool BufferedPreferencesFactory::flush() {
  std::vector<std::shared_ptr<BufferedPreferencesDomain>> domains;
  {
    // The list is copied so that open() is not blocked while the domains write to disk.
    std::lock_guard lock(mutex_);
    for (const auto& [name, domain] : domains_) domains.push_back(domain);
  }
  bool all = true;
  // flush() stands left of &&, so the remaining domains are still written after one fails.
  for (const auto& domain : domains) all = domain->flush() && all;
  return all;
}

}  // namespace kavrin::linux_desktop
