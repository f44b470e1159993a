// SPDX-License-Identifier: GPL-3.0-or-later
// Preference files can be edited, truncated or replaced by anyone with access to the
// user's directory: the parser must accept any bytes, and what it accepts must survive a
// write and a read unchanged.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "kavrin/linux/json_preferences.h"

namespace {

using kavrin::linux_desktop::PreferenceMap;
using kavrin::platform::PreferenceValue;

bool same(const PreferenceValue& a, const PreferenceValue& b) {
  if (a.index() != b.index()) return false;
  if (const double* x = std::get_if<double>(&a)) {
    const double y = std::get<double>(b);
    if (std::isnan(*x) || std::isnan(y)) return std::isnan(*x) && std::isnan(y);
    return *x == y && std::signbit(*x) == std::signbit(y);
  }
  return a == b;
}

bool same(const PreferenceMap& a, const PreferenceMap& b) {
  if (a.size() != b.size()) return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (i->first != j->first || !same(i->second, j->second)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kavrin::linux_desktop;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = parsePreferencesDocument(text);
  if (!parsed) return 0;
  const std::string written = serializePreferencesDocument(*parsed);
  const auto reread = parsePreferencesDocument(written);
  if (!reread || !same(*parsed, *reread)) std::abort();
  if (serializePreferencesDocument(*reread) != written) std::abort();
  return 0;
}
