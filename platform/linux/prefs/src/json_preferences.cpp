// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/json_preferences.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

#include "kavrin/base/utf.h"

namespace kavrin::linux_desktop {
namespace fs = std::filesystem;
using platform::PreferenceValue;

namespace {

// --- small POSIX helpers ------------------------------------------------------------

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() {
    int f = fd_;
    fd_ = -1;
    return f;
  }

 private:
  int fd_;
};

int retryOpen(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do fd = ::open(path, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Directories we create are private; existing ones are left as they are.
bool ensureDirectory(const fs::path& dir) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return true;
  fs::path partial;
  for (const auto& part : dir) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  if (fs::is_directory(dir, ec)) return true;
  // Something that is not a folder holds the name: say so, not "exists".
  errno = ENOTDIR;
  return false;
}

void syncDirectory(const fs::path& dir) {
  Fd d(retryOpen(dir.c_str(), O_RDONLY | O_DIRECTORY));
  if (d) ::fsync(d.get());
}

// Ill-formed bytes become U+FFFD, one for each byte, so what is kept in memory is exactly
// what the file will hold.
std::string sanitizeUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const utf::Utf8Step step = utf::decodeUtf8(s.substr(i));
    if (step.valid) {
      out.append(s.substr(i, step.length));
      i += step.length;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

PreferenceValue sanitized(PreferenceValue value) {
  if (auto* s = std::get_if<std::string>(&value)) {
    *s = sanitizeUtf8(*s);
  } else if (auto* a = std::get_if<std::vector<std::string>>(&value)) {
    for (auto& item : *a) item = sanitizeUtf8(item);
  }
  return value;
}

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

// Renames without ever replacing an existing file.
bool renameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // Filesystems without the flag: a hard link fails when the name is taken.
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

void reportToStandardError(platform::FixedMessage message) {
  std::fprintf(stderr, "kavrin: %.*s\n", static_cast<int>(message.text().size()),
               message.text().data());
}

}  // namespace

// --- file identity cache -------------------------------------------------------------

// The parsed values of one version of the file, known by the file's identity: the file
// is only ever replaced by rename, so a new version has a new inode and change time.
struct JsonPreferencesDomain::Snapshot {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  PreferenceMap values;

  bool sameFile(const struct stat& st) const {
    return exists && st.st_dev == device && st.st_ino == inode && st.st_size == size &&
           st.st_mtim.tv_sec == modified.tv_sec && st.st_mtim.tv_nsec == modified.tv_nsec &&
           st.st_ctim.tv_sec == changed.tv_sec && st.st_ctim.tv_nsec == changed.tv_nsec;
  }
};

// --- directories and names -----------------------------------------------------------

std::optional<fs::path> defaultPreferencesDirectory() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/') return fs::path(config) / "kavrin";
  const char* home = std::getenv("HOME");
  std::string homeDir = home && home[0] == '/' ? home : "";
  if (homeDir.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
      homeDir = pw->pw_dir;
  }
  if (homeDir.empty()) return std::nullopt;
  return fs::path(homeDir) / ".config" / "kavrin";
}

bool isValidPreferencesDomainName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// --- the domain ----------------------------------------------------------------------

JsonPreferencesDomain::JsonPreferencesDomain(std::string name, fs::path directory,
                                             PreferencesReport report)
    : name_(std::move(name)),
      directory_(std::move(directory)),
      file_(directory_ / (name_ + ".json")),
      lockFile_(directory_ / (name_ + ".json.lock")),
      report_(std::move(report)) {}

void JsonPreferencesDomain::report(platform::FixedMessage message) {
  if (report_)
    report_(message);
  else
    reportToStandardError(message);
}

JsonPreferencesDomain::LoadStatus JsonPreferencesDomain::load(PreferenceMap& out) {
  // Only a regular file is ever opened: opening a FIFO would wait for a writer, and a
  // device may do anything. Non-blocking as well, for one swapped in after the check.
  struct stat named {};
  if (::stat(file_.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) return LoadStatus::notRegular;
  Fd fd(retryOpen(file_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
  if (!fd) {
    if (errno == ENOENT) {
      std::lock_guard lock(mutex_);
      cache_ = std::make_shared<Snapshot>();
      out.clear();
      return LoadStatus::missing;
    }
    // A file we may not read is never set aside and never overwritten.
    return LoadStatus::unreadable;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return LoadStatus::unreadable;
  if (!S_ISREG(st.st_mode)) return LoadStatus::notRegular;
  {
    std::lock_guard lock(mutex_);
    if (cache_ && cache_->sameFile(st)) {
      out = cache_->values;
      return LoadStatus::ok;
    }
  }
  if (static_cast<std::size_t>(st.st_size) > kMaximumPreferencesFileSize)
    return LoadStatus::corrupt;

  std::string text;
  text.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::read(fd.get(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LoadStatus::unreadable;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  // Only a file that changed under us (never one of ours) can come up short.
  text.resize(got);
  bool dropped = false;
  auto parsed = parsePreferencesDocument(text, &dropped);
  if (!parsed) return LoadStatus::corrupt;
  if (dropped) {
    // Not remembered: the file must be kept as it is before anything rewrites it.
    out = std::move(*parsed);
    return LoadStatus::partial;
  }

  auto snapshot = std::make_shared<Snapshot>();
  snapshot->exists = true;
  snapshot->device = st.st_dev;
  snapshot->inode = st.st_ino;
  snapshot->size = st.st_size;
  snapshot->modified = st.st_mtim;
  snapshot->changed = st.st_ctim;
  snapshot->values = std::move(*parsed);
  out = snapshot->values;
  std::lock_guard lock(mutex_);
  cache_ = std::move(snapshot);
  return LoadStatus::ok;
}

bool JsonPreferencesDomain::setAside(LoadStatus why) {
  const fs::path base = file_.string() + ".corrupt-" + utcStamp();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path target =
        attempt == 0 ? base : fs::path(base.string() + "-" + std::to_string(attempt));
    if (renameNoReplace(file_, target)) {
      syncDirectory(directory_);
      if (why == LoadStatus::notRegular)
        report(
            "A preferences file was not a regular file; it was set aside and the preferences start "
            "empty");
      else
        report(
            "A preferences file could not be read; it was set aside and the preferences start "
            "empty");
      return true;
    }
    if (errno != EEXIST) break;
  }
  // Once per domain: a reader would otherwise repeat it on every read.
  if (!setAsideFailureReported_.exchange(true))
    report("A preferences file could not be read or set aside");
  return false;
}

bool JsonPreferencesDomain::keepCopy() {
  const fs::path base = file_.string() + ".corrupt-" + utcStamp();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path target =
        attempt == 0 ? base : fs::path(base.string() + "-" + std::to_string(attempt));
    // A second name for the file as it is: the rewrite replaces the name, not the file.
    bool kept = ::link(file_.c_str(), target.c_str()) == 0;
    if (!kept && errno != EEXIST) {
      std::error_code ec;
      kept = fs::copy_file(file_, target, fs::copy_options::none, ec);
      if (!kept && ec != std::errc::file_exists) break;
    }
    if (kept) {
      syncDirectory(directory_);
      report(
          "A preferences file held values that could not be read; they were left out and a copy of "
          "the file was kept");
      return true;
    }
  }
  if (!setAsideFailureReported_.exchange(true))
    report("A preferences file could not be read or set aside");
  return false;
}

std::optional<PreferenceMap> JsonPreferencesDomain::read(bool* found) {
  PreferenceMap values;
  const LoadStatus status = load(values);
  if (status == LoadStatus::unreadable) return std::nullopt;
  if (status == LoadStatus::ok || status == LoadStatus::missing) {
    if (found) *found = status == LoadStatus::ok;
    return values;
  }
  // Set aside or rewritten under the lock, as current() does.
  values = current();
  if (found) *found = status == LoadStatus::partial;
  return values;
}

PreferenceMap JsonPreferencesDomain::current() {
  PreferenceMap values;
  switch (load(values)) {
    case LoadStatus::ok:
    case LoadStatus::missing:
      return values;
    case LoadStatus::unreadable:
      return {};
    case LoadStatus::corrupt:
    case LoadStatus::notRegular:
    case LoadStatus::partial:
      break;
  }
  // Decide under the lock: a writer may have replaced the file since it was read.
  PreferenceMap readable = values;
  if (!ensureDirectory(directory_)) return readable;
  Fd lock(retryOpen(lockFile_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0600));
  if (!lock) return readable;
  while (::flock(lock.get(), LOCK_EX) != 0 && errno == EINTR) {
  }
  values.clear();
  switch (LoadStatus again = load(values)) {
    case LoadStatus::corrupt:
    case LoadStatus::notRegular:
      setAside(again);
      values.clear();
      break;
    case LoadStatus::partial:
      // The file without what could not be read, once a copy of it is kept.
      if (keepCopy()) writeLocked(values);
      break;
    default:
      break;
  }
  return values;
}

bool JsonPreferencesDomain::fail(const fs::path& path, int error) {
  std::lock_guard guard(mutex_);
  failure_ = Failure{path, error != 0 ? error : EIO};
  return false;
}

std::optional<JsonPreferencesDomain::Failure> JsonPreferencesDomain::lastFailure() const {
  std::lock_guard guard(mutex_);
  return failure_;
}

bool JsonPreferencesDomain::modify(const std::function<void(PreferenceMap&, bool)>& change,
                                   PreferenceMap* written) {
  // Each failure to reach the folder or the lock is said once until it works again: the
  // periodic refresh writes every two seconds.
  if (!ensureDirectory(directory_)) {
    const int error = errno;
    if (!directoryFailureReported_.exchange(true))
      report("The preferences directory could not be created");
    return fail(directory_, error);
  }
  directoryFailureReported_ = false;
  Fd lock(retryOpen(lockFile_.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK, 0600));
  bool locked = static_cast<bool>(lock);
  int lockError = locked ? 0 : errno;
  while (locked && ::flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) {
      lockError = errno;
      locked = false;
    }
  }
  if (!locked) {
    if (!lockFailureReported_.exchange(true)) report("A preferences file could not be locked");
    return fail(lockFile_, lockError);
  }
  lockFailureReported_ = false;

  // Re-read under the lock: another process may have written since our last read.
  PreferenceMap values;
  bool exists = true;
  bool rewrite = false;
  switch (const LoadStatus status = load(values)) {
    case LoadStatus::ok:
      break;
    case LoadStatus::partial:
      // Rewritten without what could not be read, once a copy of the file is kept.
      if (!keepCopy()) return fail(file_, errno);
      rewrite = true;
      break;
    case LoadStatus::missing:
      exists = false;
      break;
    case LoadStatus::unreadable: {
      // Replacing a file we cannot read would lose what it holds.
      const int error = errno;
      report("A preferences file could not be read; the change was not saved");
      return fail(file_, error);
    }
    case LoadStatus::corrupt:
    case LoadStatus::notRegular:
      if (!setAside(status)) return fail(file_, errno);
      values.clear();
      exists = false;
      break;
  }

  PreferenceMap updated = values;
  change(updated, exists);
  // Nothing changed: no write, so a periodic refresh that stores the same value again
  // costs a read and no disk traffic.
  if (updated == values && (exists || updated.empty()) && !rewrite) {
    if (written) *written = std::move(updated);
    std::lock_guard guard(mutex_);
    failure_.reset();
    return true;
  }
  if (written) *written = updated;
  return writeLocked(std::move(updated));
}

// Replaces the file with `values`; the caller holds the lock.
bool JsonPreferencesDomain::writeLocked(PreferenceMap updated) {
  const std::string text = serializePreferencesDocument(updated);
  if (text.size() > kMaximumPreferencesFileSize) {
    report("A preferences change was too large to save");
    return fail(file_, EFBIG);
  }

  std::random_device rd;
  const fs::path temp = directory_ / ("." + name_ + ".json.tmp-" + std::to_string(::getpid()) +
                                      "-" + std::to_string(rd()));
  {
    Fd out(retryOpen(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600));
    if (!out) {
      const int error = errno;
      report("A preferences file could not be written");
      return fail(directory_, error);
    }
    if (!writeAll(out.get(), text) || ::fsync(out.get()) != 0 || ::close(out.release()) != 0) {
      const int error = errno;
      ::unlink(temp.c_str());
      report("A preferences file could not be written");
      return fail(file_, error);
    }
  }
  if (::rename(temp.c_str(), file_.c_str()) != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    report("A preferences file could not be replaced");
    return fail(file_, error);
  }
  syncDirectory(directory_);
  // Nobody else can replace the file while we hold the lock, so what is there now is
  // what we wrote: remember it, and the next read needs no parse.
  struct stat st {};
  if (::stat(file_.c_str(), &st) == 0) {
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->exists = true;
    snapshot->device = st.st_dev;
    snapshot->inode = st.st_ino;
    snapshot->size = st.st_size;
    snapshot->modified = st.st_mtim;
    snapshot->changed = st.st_ctim;
    snapshot->values = std::move(updated);
    std::lock_guard guard(mutex_);
    cache_ = std::move(snapshot);
  }
  std::lock_guard guard(mutex_);
  failure_.reset();
  return true;
}

std::optional<PreferenceValue> JsonPreferencesDomain::value(std::string_view key) {
  const PreferenceMap values = current();
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

bool JsonPreferencesDomain::set(std::string_view key, PreferenceValue value) {
  std::string k = sanitizeUtf8(key);
  PreferenceValue v = sanitized(std::move(value));
  return modify([&](PreferenceMap& values, bool) { values.insert_or_assign(k, v); });
}

bool JsonPreferencesDomain::remove(std::string_view key) {
  std::string k = sanitizeUtf8(key);
  return modify([&](PreferenceMap& values, bool) {
    auto it = values.find(k);
    if (it != values.end()) values.erase(it);
  });
}

bool JsonPreferencesDomain::update(const std::function<void(PreferenceMap&)>& change) {
  return update([&](PreferenceMap& values, bool) { change(values); }, nullptr);
}

bool JsonPreferencesDomain::update(const std::function<void(PreferenceMap&, bool)>& change,
                                   PreferenceMap* written) {
  return modify(
      [&](PreferenceMap& values, bool found) {
        change(values, found);
        // What the file will hold, so the remembered snapshot matches it.
        PreferenceMap clean;
        for (auto& [k, v] : values)
          clean.insert_or_assign(sanitizeUtf8(k), sanitized(std::move(v)));
        values = std::move(clean);
      },
      written);
}

std::vector<std::string> JsonPreferencesDomain::keys() {
  const PreferenceMap values = current();
  std::vector<std::string> out;
  out.reserve(values.size());
  for (const auto& [k, v] : values) out.push_back(k);
  return out;
}

// --- the factory ---------------------------------------------------------------------

JsonPreferencesFactory::JsonPreferencesFactory(std::optional<fs::path> directory,
                                               PreferencesReport report)
    : directory_(directory ? std::move(directory) : defaultPreferencesDirectory()),
      report_(std::move(report)) {}

std::shared_ptr<platform::PreferencesDomain> JsonPreferencesFactory::open(std::string_view name) {
  if (!directory_ || !isValidPreferencesDomainName(name)) return nullptr;
  // One object per name keeps its parsed snapshot between opens; it still re-reads the
  // file whenever the file has been replaced.
  std::lock_guard lock(mutex_);
  auto it = domains_.find(name);
  if (it == domains_.end())
    it = domains_
             .emplace(std::string(name), std::make_shared<JsonPreferencesDomain>(
                                             std::string(name), *directory_, report_))
             .first;
  return it->second;
}

}  // namespace kavrin::linux_desktop
