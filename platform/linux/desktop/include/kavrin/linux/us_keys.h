// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <utility>

namespace kavrin::linux_desktop {

// X key codes (evdev + 8) of the printable ASCII characters on a US keyboard, with
// whether Shift is needed: typing by physical key, whatever layout is active.
inline std::map<char, std::pair<unsigned, bool>> usKeyCodes() {
  std::map<char, std::pair<unsigned, bool>> m;
  const char* rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'", "zxcvbnm,./"};
  const char* shifted[] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"", "ZXCVBNM<>?"};
  const unsigned first[] = {10, 24, 38, 52};
  for (int r = 0; r < 4; ++r) {
    for (unsigned i = 0; rows[r][i]; ++i) {
      m[rows[r][i]] = {first[r] + i, false};
      m[shifted[r][i]] = {first[r] + i, true};
    }
  }
  m['`'] = {49, false};
  m['~'] = {49, true};
  m['\\'] = {51, false};
  m['|'] = {51, true};
  m[' '] = {65, false};
  return m;
}

}  // namespace kavrin::linux_desktop
