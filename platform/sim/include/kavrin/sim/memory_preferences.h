// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Preferences kept in memory, for tests of the layers above the platform. Header-only.

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kavrin/platform/preferences_domain.h"

namespace kavrin::sim {

// One domain in memory. Thread-safe. Writes can be made to fail, to test callers that
// must not lose state when the disk refuses a write.
class MemoryPreferencesDomain final : public platform::PreferencesDomain {
 public:
  explicit MemoryPreferencesDomain(std::string name) : name_(std::move(name)) {}

  std::string name() const override { return name_; }

  std::optional<platform::PreferenceValue> value(std::string_view key) override {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }

  bool set(std::string_view key, platform::PreferenceValue value) override {
    std::lock_guard lock(mutex_);
    if (failWrites_) return false;
    values_.insert_or_assign(std::string(key), std::move(value));
    ++writes_;
    return true;
  }

  bool remove(std::string_view key) override {
    std::lock_guard lock(mutex_);
    if (failWrites_) return false;
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    ++writes_;
    return true;
  }

  std::vector<std::string> keys() override {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(values_.size());
    for (const auto& [k, v] : values_) out.push_back(k);
    return out;
  }

  // Test controls.
  void setFailWrites(bool fail) {
    std::lock_guard lock(mutex_);
    failWrites_ = fail;
  }
  // Number of successful set/remove calls so far.
  std::size_t writeCount() const {
    std::lock_guard lock(mutex_);
    return writes_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    values_.clear();
  }

 private:
  const std::string name_;
  mutable std::mutex mutex_;
  std::map<std::string, platform::PreferenceValue, std::less<>> values_;
  bool failWrites_ = false;
  std::size_t writes_ = 0;
};

// Hands out one shared in-memory domain per name, so that every open of a name sees the
// writes made through any other. A name can be made unopenable to test fallbacks.
class MemoryPreferencesFactory final : public platform::PreferencesDomainFactory {
 public:
  std::shared_ptr<platform::PreferencesDomain> open(std::string_view name) override {
    return domain(name);
  }

  // The domain of `name` itself, for test inspection; nullptr while it is unopenable.
  std::shared_ptr<MemoryPreferencesDomain> domain(std::string_view name) {
    std::lock_guard lock(mutex_);
    ++opens_;
    if (unavailable_.count(std::string(name))) return nullptr;
    auto it = domains_.find(name);
    if (it == domains_.end())
      it = domains_
               .emplace(std::string(name),
                        std::make_shared<MemoryPreferencesDomain>(std::string(name)))
               .first;
    return it->second;
  }

  void setUnavailable(std::string_view name, bool unavailable) {
    std::lock_guard lock(mutex_);
    if (unavailable)
      unavailable_.insert(std::string(name));
    else
      unavailable_.erase(std::string(name));
  }

  // Number of open calls so far (domain() included).
  std::size_t openCount() const {
    std::lock_guard lock(mutex_);
    return opens_;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::shared_ptr<MemoryPreferencesDomain>, std::less<>> domains_;
  std::set<std::string> unavailable_;
  std::size_t opens_ = 0;
};

}  // namespace kavrin::sim
