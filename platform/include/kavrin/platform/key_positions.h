// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The key maps of the word engine (core's LanguageDetector and WordResolver) number the
// keys by their position on the keyboard in a numbering of their own; the platform seam
// names physical keys by evdev code. Both describe where the key sits, whatever layout
// types it, so the translation is this fixed table.

#include <cstdint>
#include <optional>
#include <utility>

namespace kavrin::platform {

// (evdev code, engine key position) on an ANSI/ISO keyboard.
// clang-format off
inline constexpr std::pair<std::uint32_t, std::uint16_t> kKeyPositions[] = {
    {30, 0}, {31, 1}, {32, 2}, {33, 3}, {35, 4}, {34, 5}, {44, 6},
    {45, 7}, {46, 8}, {47, 9}, {48, 11}, {16, 12}, {17, 13}, {18, 14},
    {19, 15}, {21, 16}, {20, 17}, {24, 31}, {22, 32}, {23, 34}, {25, 35},
    {38, 37}, {36, 38}, {37, 40}, {49, 45}, {50, 46}, {2, 18}, {3, 19},
    {4, 20}, {5, 21}, {7, 22}, {6, 23}, {13, 24}, {10, 25}, {8, 26},
    {12, 27}, {9, 28}, {11, 29}, {41, 50}, {27, 30}, {26, 33}, {40, 39},
    {39, 41}, {43, 42}, {51, 43}, {53, 44}, {52, 47}, {86, 10}, {28, 36},
    {15, 48}, {57, 49}, {14, 51}, {1, 53}, {96, 76}, {111, 117}, {119, 113},
    {125, 55}, {126, 54}, {42, 56}, {54, 60}, {58, 57}, {56, 58}, {100, 61},
    {29, 59}, {97, 62}, {105, 123}, {106, 124}, {108, 125}, {103, 126}, {102, 115},
    {107, 119}, {104, 116}, {109, 121}
};
// clang-format on

// The engine's position of a physical key; none for keys its maps do not name.
constexpr std::optional<std::uint16_t> enginePositionOfKey(std::uint32_t evdev) {
  for (const auto& [key, position] : kKeyPositions) {
    if (key == evdev) return position;
  }
  return std::nullopt;
}

// The physical key at an engine position.
constexpr std::optional<std::uint32_t> keyAtEnginePosition(std::uint16_t position) {
  for (const auto& [key, p] : kKeyPositions) {
    if (p == position) return key;
  }
  return std::nullopt;
}

}  // namespace kavrin::platform
