// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Preferences domains kept as JSON files in the user's configuration directory:
// one file per domain, `$XDG_CONFIG_HOME/kavrin/<domain>.json` (by default
// `~/.config/kavrin/`), for example `app.kavrin.json` and `app.kavrin.shared.json`.
//
// The file:
//   {
//     "format": 1,
//     "values": {
//       "enabled":          {"boolean": true},
//       "totalCorrections": {"integer": 42},
//       "correctionDay":    {"double": 1766102400.0},
//       "soundName":        {"text": "Pop"},
//       "excludedAppIDs":   {"textArray": ["org.example.Editor"]},
//       "firstLaunchDay":   {"date": 1766102400000000000}
//     }
//   }
// Each value names its type, so every value reads back as the type it was written with.
// A double that is not finite is written as the text "nan", "inf" or "-inf"; a date is
// nanoseconds since 1970-01-01 00:00 UTC.
//
// Writes are read-modify-write under an exclusive lock (flock on `<domain>.json.lock`,
// re-reading the file under the lock), so two processes writing different keys of one
// domain never lose each other's keys, and update() applies a change computed from the
// stored values (a counter's increment) to the values in the file, not to a copy, and the new file
// replaces the old one atomically (temporary file in the same directory, fsync, rename, fsync of
// the directory): a crash leaves the old file or the new one, never half of one. Reads need no
// lock.
//
// A file that is not a valid preferences document (not JSON, ill-formed UTF-8, another
// structure, too large) is renamed to `<domain>.json.corrupt-<UTC time>` (never deleted),
// reported once with a fixed message, and the domain starts empty. A valid document with
// entries that cannot be read (no type, a value outside its type) keeps every other
// entry: a copy of the file is kept under that name and the file is rewritten without
// them. Anything that is not a regular file (a FIFO, a device, a directory) is set
// aside like a corrupt file: it is never opened for reading (a FIFO would block), and
// renaming moves only its name, so nothing it holds is lost. Directories are created as
// needed with mode 0700; files are written with mode 0600. A folder that cannot be
// created or a lock that cannot be taken is reported once, until it works again.

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "kavrin/platform/log.h"
#include "kavrin/platform/preferences_domain.h"

namespace kavrin::linux_desktop {

using PreferenceMap = platform::PreferenceValues;

// Receives the fixed messages of the preference files (a corrupt file set aside, a write
// that failed). Never sees a key or a value.
using PreferencesReport = std::function<void(platform::FixedMessage)>;

// Files larger than this are not read (they are set aside as corrupt), and a write that
// would produce one is refused.
inline constexpr std::size_t kMaximumPreferencesFileSize = 16u * 1024u * 1024u;

// The values of a preferences document; none when the text is not a valid document.
// An entry whose value cannot be read (no type, a value that does not fit its type, a
// number too large for any type) is left out, and `dropped` (when given) says so.
// Pure: no file, no report. Any input is accepted.
std::optional<PreferenceMap> parsePreferencesDocument(std::string_view text,
                                                      bool* dropped = nullptr);
// The document for `values`. Ill-formed UTF-8 in keys or texts becomes U+FFFD.
std::string serializePreferencesDocument(const PreferenceMap& values);

// `$XDG_CONFIG_HOME/kavrin` when that variable holds an absolute path, otherwise
// `$HOME/.config/kavrin` (the home directory of the user database when HOME is unset or
// relative); none when there is no home directory either.
std::optional<std::filesystem::path> defaultPreferencesDirectory();

// Whether `name` can name a domain file: 1 to 128 characters of letters, digits, '.',
// '-' and '_', not starting with '.'.
bool isValidPreferencesDomainName(std::string_view name);

class JsonPreferencesDomain final : public platform::PreferencesDomain {
 public:
  // The domain `name` (a valid domain name) in `directory`. Nothing is touched on disk
  // until the first read or write. Without `report`, messages go to standard error.
  JsonPreferencesDomain(std::string name, std::filesystem::path directory,
                        PreferencesReport report = {});

  std::string name() const override { return name_; }
  std::optional<platform::PreferenceValue> value(std::string_view key) override;
  bool set(std::string_view key, platform::PreferenceValue value) override;
  bool remove(std::string_view key) override;
  std::vector<std::string> keys() override;
  // Under the lock, on the values re-read from the file.
  bool update(const std::function<void(platform::PreferenceValues&)>& change) override;

  const std::filesystem::path& filePath() const { return file_; }

  // What the file holds now, read again when it changed (a corrupt one is set aside, as
  // on any read). `found` says whether there was a usable file: false when it is missing
  // or was set aside. None when the file exists but cannot be read.
  std::optional<PreferenceMap> read(bool* found);
  // update() for a caller that keeps its own copy of the values: `change` also learns
  // whether a usable file was found (false: missing or set aside), so that it can put
  // back everything it knows in place of the lost file. `written` (when given) receives
  // what the file holds afterwards.
  bool update(const std::function<void(PreferenceMap& values, bool found)>& change,
              PreferenceMap* written);

  // Why the last change could not be stored: the path that failed and the errno value.
  // None once a change has been stored again.
  struct Failure {
    std::filesystem::path path;
    int error = 0;
    bool operator==(const Failure&) const = default;
  };
  std::optional<Failure> lastFailure() const;

 private:
  struct Snapshot;
  enum class LoadStatus { ok, missing, unreadable, corrupt, notRegular, partial };

  // The current values, re-read when the file has changed since the last read.
  PreferenceMap current();
  bool modify(const std::function<void(PreferenceMap&, bool found)>& change,
              PreferenceMap* written = nullptr);
  bool fail(const std::filesystem::path& path, int error);
  LoadStatus load(PreferenceMap& out);
  bool setAside(LoadStatus why);
  bool keepCopy();
  bool writeLocked(PreferenceMap values);
  void report(platform::FixedMessage message);

  const std::string name_;
  const std::filesystem::path directory_;
  const std::filesystem::path file_;
  const std::filesystem::path lockFile_;
  PreferencesReport report_;

  mutable std::mutex mutex_;  // guards the cached snapshot and the last failure
  std::shared_ptr<const Snapshot> cache_;
  std::optional<Failure> failure_;
  std::atomic<bool> setAsideFailureReported_{false};
  std::atomic<bool> directoryFailureReported_{false};
  std::atomic<bool> lockFailureReported_{false};
};

// Opens JSON preference domains in one directory.
class JsonPreferencesFactory final : public platform::PreferencesDomainFactory {
 public:
  // Domains in `directory`, or in defaultPreferencesDirectory() when none is given.
  explicit JsonPreferencesFactory(std::optional<std::filesystem::path> directory = std::nullopt,
                                  PreferencesReport report = {});

  // nullptr for an invalid name or when there is no directory to keep it in.
  std::shared_ptr<platform::PreferencesDomain> open(std::string_view name) override;

  const std::optional<std::filesystem::path>& directory() const { return directory_; }

 private:
  std::optional<std::filesystem::path> directory_;
  PreferencesReport report_;
  std::mutex mutex_;
  std::map<std::string, std::shared_ptr<JsonPreferencesDomain>, std::less<>> domains_;
};

}  // namespace kavrin::linux_desktop
