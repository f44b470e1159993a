#include "kavrin/linux/key_codes.h"

#include <utility>

namespace kavrin::linux_desktop {
namespace {

// (X keycode, virtual key code) by physical position on an ANSI/ISO keyboard.
constexpr std::pair<unsigned, std::uint16_t> kTable[] = {
    // letters, home row first
    {38, 0},   {39, 1},   {40, 2},   {41, 3},   {43, 4},   {42, 5},   {52, 6},
    {53, 7},   {54, 8},   {55, 9},   {56, 11},  {24, 12},  {25, 13},  {26, 14},
    {27, 15},  {29, 16},  {28, 17},  {32, 31},  {30, 32},  {31, 34},  {33, 35},
    {46, 37},  {44, 38},  {45, 40},  {57, 45},  {58, 46},
    // digits row
    {10, 18},  {11, 19},  {12, 20},  {13, 21},  {15, 22},  {14, 23},  {21, 24},
    {18, 25},  {16, 26},  {20, 27},  {17, 28},  {19, 29},  {49, 50},
    // punctuation
    {35, 30},  {34, 33},  {48, 39},  {47, 41},  {51, 42},  {59, 43},  {61, 44},
    {60, 47},  {94, 10},
    // editing and whitespace
    {36, 36},  {23, 48},  {65, 49},  {22, 51},  {9, 53},   {104, 76}, {119, 117},
    {127, 113},  // Pause, at the place of the other desktop's F15
    // modifiers
    {133, 55}, {134, 54}, {50, 56},  {62, 60},  {66, 57},  {64, 58},  {108, 61},
    {37, 59},  {105, 62},
    // arrows, navigation
    {113, 123}, {114, 124}, {116, 125}, {111, 126}, {110, 115}, {115, 119},
    {112, 116}, {117, 121},
};

}  // namespace

std::optional<std::uint16_t> virtualKeyCode(unsigned xKeycode) {
  for (const auto& [x, virtualCode] : kTable) {
    if (x == xKeycode) return virtualCode;
  }
  return std::nullopt;
}

std::optional<unsigned> xKeycode(std::uint16_t virtualKeyCode) {
  for (const auto& [x, virtualCode] : kTable) {
    if (virtualCode == virtualKeyCode) return x;
  }
  return std::nullopt;
}

}  // namespace kavrin::linux_desktop
