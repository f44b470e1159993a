// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kavrin::platform {

// The application's standard preferences domain and the small shared suite that other
// processes may read as well.
inline constexpr std::string_view kStandardPreferencesDomain = "app.kavrin";
inline constexpr std::string_view kSharedPreferencesDomain = "app.kavrin.shared";

// A point in time. Stored with the clock's full resolution, so a date read back equals
// the date written.
using PreferenceDate = std::chrono::system_clock::time_point;

// One stored value. The alternative held is the value's type, and it survives a
// round-trip through any backend: a double 1.0 stays a double, a date stays a date, the
// text "true" stays text. Text is UTF-8; a backend replaces ill-formed UTF-8 with U+FFFD
// when it stores it.
using PreferenceValue = std::variant<bool,                      // Boolean
                                     std::int64_t,              // integer
                                     double,                    // floating-point number
                                     std::string,               // text (UTF-8)
                                     std::vector<std::string>,  // array of text
                                     PreferenceDate>;           // date

// Every value of a domain by key.
using PreferenceValues = std::map<std::string, PreferenceValue, std::less<>>;

// One named preferences domain with typed values, in the shape of the user defaults the
// application uses. Keys are UTF-8 strings.
//
// Reads answer none for an absent key and for a value of another type (a text "1" does
// not read as an integer, an integer does not read as a double): conversions, where
// wanted, are the caller's choice. Writes return false when the value could not be
// stored durably (the domain then keeps answering with what it has); they never throw.
// Implementations must be safe to call from any thread.
class PreferencesDomain {
 public:
  virtual ~PreferencesDomain() = default;

  // The domain's name, such as "app.kavrin".
  virtual std::string name() const = 0;

  // The value stored under `key`, of whatever type it has; none when absent.
  virtual std::optional<PreferenceValue> value(std::string_view key) = 0;
  // Stores `value` under `key`, replacing any value of any type.
  virtual bool set(std::string_view key, PreferenceValue value) = 0;
  // Removes `key`; removing an absent key succeeds.
  virtual bool remove(std::string_view key) = 0;
  // Every key that holds a value, in ascending byte order.
  virtual std::vector<std::string> keys() = 0;

  // One read-modify-write of several keys: `change` gets the stored values and edits
  // them in place, and what it leaves is stored. A domain shared between processes runs
  // it under the domain's lock on the values just read, so a change computed from them
  // (a counter's increment) is never lost to another writer. False when the result
  // could not be stored. This default, for domains of one process, is not atomic.
  virtual bool update(const std::function<void(PreferenceValues&)>& change) {
    PreferenceValues before;
    for (const std::string& key : keys()) {
      if (auto v = value(key)) before.emplace(key, std::move(*v));
    }
    PreferenceValues after = before;
    change(after);
    bool stored = true;
    for (const auto& [key, v] : before) {
      if (!after.contains(key)) stored = remove(key) && stored;
    }
    for (const auto& [key, v] : after) {
      auto old = before.find(key);
      if (old == before.end() || !(old->second == v)) stored = set(key, v) && stored;
    }
    return stored;
  }

  // --- domains that keep changes in memory and write them later ------------------
  // Why changes are waiting unwritten: the path that could not be written and the
  // system's reason (errno and its text).
  struct WriteProblem {
    std::string path;
    int error = 0;
    std::string reason;
    bool operator==(const WriteProblem&) const = default;
  };
  // None while everything is stored (always, for a domain that writes at once).
  virtual std::optional<WriteProblem> writeProblem() { return std::nullopt; }
  // Writes whatever waits, now; true when nothing is left unwritten.
  virtual bool flush() { return true; }
  // `changed` runs, on any thread, after the stored values changed from outside this
  // object (another process, an edit by hand). Answers an id for stopObserving(), after
  // which the function is never called again. A domain that cannot tell never calls it.
  virtual int observeOutsideChanges(std::function<void()> changed) {
    (void)changed;
    return 0;
  }
  virtual void stopObserving(int id) { (void)id; }

  // Typed reads: none when absent or of another type.
  std::optional<bool> boolean(std::string_view key) { return typed<bool>(key); }
  std::optional<std::int64_t> integer(std::string_view key) { return typed<std::int64_t>(key); }
  std::optional<double> floatingPoint(std::string_view key) { return typed<double>(key); }
  std::optional<std::string> text(std::string_view key) { return typed<std::string>(key); }
  std::optional<std::vector<std::string>> textArray(std::string_view key) {
    return typed<std::vector<std::string>>(key);
  }
  std::optional<PreferenceDate> date(std::string_view key) { return typed<PreferenceDate>(key); }
  bool contains(std::string_view key) { return value(key).has_value(); }

  // Typed writes, so that a literal never lands in the wrong alternative
  // (a string literal would otherwise convert to bool).
  bool setBoolean(std::string_view key, bool v) { return set(key, PreferenceValue(v)); }
  bool setInteger(std::string_view key, std::int64_t v) { return set(key, PreferenceValue(v)); }
  bool setFloatingPoint(std::string_view key, double v) { return set(key, PreferenceValue(v)); }
  bool setText(std::string_view key, std::string_view v) {
    return set(key, PreferenceValue(std::string(v)));
  }
  bool setTextArray(std::string_view key, std::vector<std::string> v) {
    return set(key, PreferenceValue(std::move(v)));
  }
  bool setDate(std::string_view key, PreferenceDate v) { return set(key, PreferenceValue(v)); }

 private:
  template <typename T>
  std::optional<T> typed(std::string_view key) {
    auto v = value(key);
    if (!v) return std::nullopt;
    if (auto* p = std::get_if<T>(&*v)) return std::move(*p);
    return std::nullopt;
  }
};

// Opens preferences domains by name. Every call may open the domain anew; a domain
// object reads the current stored state on every call, so two objects for the same name
// (in one process or in two) see each other's writes.
class PreferencesDomainFactory {
 public:
  virtual ~PreferencesDomainFactory() = default;
  // The domain `name` ("app.kavrin", "app.kavrin.shared", ...); nullptr when it cannot
  // be opened (an unusable name, no place to keep it).
  virtual std::shared_ptr<PreferencesDomain> open(std::string_view name) = 0;
};

}  // namespace kavrin::platform
