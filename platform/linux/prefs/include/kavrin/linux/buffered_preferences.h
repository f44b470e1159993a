// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Preferences that answer from memory and reach their JSON file behind the caller's back.
//
// A change is applied at once to the values this object holds (so the next read sees
// it) and kept as a change waiting to be written. A writer thread of its own writes what
// waits: the first change after a quiet spell at once, later ones at most once per write
// interval, so a burst of counted corrections costs one write every few seconds, never a
// file write (and its fsync) on the thread that made the change. A write that fails
// (full disk, read-only folder, no home) keeps every waiting change and is tried again
// after 1 s, 2 s, 4 s ... up to a minute, and once more when the object goes (at exit).
// Nothing waiting is ever dropped while the program runs.
//
// Each waiting change is replayed on the values in the file under the file's lock, so
// what another process wrote meanwhile (its own counted corrections) is kept. When the
// file is missing or was set aside as corrupt at that moment, the whole state this
// object holds goes back in its place, not only the change.
//
// The folder is watched with inotify: a file replaced, edited or deleted from outside is
// read again at once (no stat per read), observers learn of a changed value, and a file
// that went missing or was set aside is written again with the whole state.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "kavrin/linux/json_preferences.h"

namespace kavrin::linux_desktop {

struct BufferedPreferencesOptions {
  // At most one write per interval while changes keep coming.
  std::chrono::milliseconds writeInterval{3000};
  // The first wait after a failed write; each further failure doubles it up to the last.
  std::chrono::milliseconds firstRetry{1000};
  std::chrono::milliseconds longestRetry{60000};
  // Watch the folder for changes made from outside.
  bool watch = true;
};

// Receives a description of a write problem when it starts or changes (`problem`) and
// when writing works again (none). Runs on the writer thread.
using PreferencesProblemReport =
    std::function<void(const std::optional<platform::PreferencesDomain::WriteProblem>& problem)>;

class BufferedPreferencesDomain final : public platform::PreferencesDomain {
 public:
  // Without `report`, problems are said on standard error (the path and the reason).
  BufferedPreferencesDomain(std::shared_ptr<JsonPreferencesDomain> file,
                            BufferedPreferencesOptions options = {},
                            PreferencesProblemReport report = {});
  // Writes what waits (one last attempt) and stops the writer.
  ~BufferedPreferencesDomain() override;

  std::string name() const override { return file_->name(); }
  std::optional<platform::PreferenceValue> value(std::string_view key) override;
  bool set(std::string_view key, platform::PreferenceValue value) override;
  bool remove(std::string_view key) override;
  std::vector<std::string> keys() override;
  // `change` runs at once on the values held here and again, later, on the values in the
  // file: it must capture what it needs by value and must not call back into the domain.
  bool update(const std::function<void(platform::PreferenceValues&)>& change) override;

  std::optional<WriteProblem> writeProblem() override;
  bool flush() override;
  int observeOutsideChanges(std::function<void()> changed) override;
  void stopObserving(int id) override;

  // How many changes wait to be written (for tests and the diagnostics).
  std::size_t waitingChanges();
  const std::filesystem::path& filePath() const { return file_->filePath(); }

 private:
  using Change = std::function<void(PreferenceMap&)>;
  using Clock = std::chrono::steady_clock;

  void enqueue(Change change);
  bool writeNow();
  void reload();
  void run();
  void notifyObservers();
  void say(const std::optional<WriteProblem>& problem);
  static PreferenceMap applied(PreferenceMap base, const std::vector<Change>& changes);

  const std::shared_ptr<JsonPreferencesDomain> file_;
  const BufferedPreferencesOptions options_;
  PreferencesProblemReport report_;

  std::mutex writeMutex_;  // one write or reload at a time; taken before mutex_
  std::mutex mutex_;       // everything below
  std::condition_variable wake_;
  PreferenceMap stored_;  // what the file held at the last read or write
  PreferenceMap view_;    // stored_ with the waiting changes applied
  std::vector<Change> waiting_;
  bool lost_ = false;  // the file went missing or was set aside: write the whole state
  bool stopping_ = false;
  std::optional<Clock::time_point> due_;
  std::optional<Clock::time_point> lastWrite_;
  std::chrono::milliseconds retry_;
  std::optional<WriteProblem> problem_;
  int wakeFd_ = -1;

  std::mutex observersMutex_;  // held while observers run, so stopObserving() waits
  std::map<int, std::function<void()>> observers_;
  int nextObserver_ = 1;

  std::thread writer_;
};

// Opens buffered JSON domains in one directory; one object per name.
class BufferedPreferencesFactory final : public platform::PreferencesDomainFactory {
 public:
  explicit BufferedPreferencesFactory(std::optional<std::filesystem::path> directory = std::nullopt,
                                      BufferedPreferencesOptions options = {},
                                      PreferencesProblemReport report = {});
  // Writes what every domain has waiting.
  ~BufferedPreferencesFactory() override;

  std::shared_ptr<platform::PreferencesDomain> open(std::string_view name) override;
  const std::optional<std::filesystem::path>& directory() const { return directory_; }
  // Writes every open domain's waiting changes; true when nothing is left unwritten.
  bool flush();

 private:
  std::optional<std::filesystem::path> directory_;
  BufferedPreferencesOptions options_;
  PreferencesProblemReport report_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<BufferedPreferencesDomain>, std::less<>> domains_;
};

}  // namespace kavrin::linux_desktop
