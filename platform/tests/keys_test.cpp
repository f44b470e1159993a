// SPDX-License-Identifier: GPL-3.0-or-later
// The one list of word boundaries and separators that the key grab, the typing monitor
// and the input method share, and the key numbering of the seam.

#include "kavrin/platform/keys.h"

#include <gtest/gtest.h>

#include <set>

#include "kavrin/platform/key_grab.h"

namespace kavrin::platform {
namespace {

TEST(BoundaryKeys, EveryBoundaryKeysymAndKeyIsKnown) {
  struct Case {
    std::uint32_t keysym;
    std::optional<Boundary> boundary;
  };
  for (const Case& c :
       {Case{0x0020, Boundary::space}, Case{0xff80, Boundary::space},
        Case{0xff0d, Boundary::returnKey}, Case{0xfe34, Boundary::returnKey},
        Case{0xff8d, Boundary::keypadEnter}, Case{0x00a0, std::nullopt},
        Case{0xff09, std::nullopt} /* Tab */, Case{'a', std::nullopt}, Case{0, std::nullopt}}) {
    EXPECT_EQ(boundaryOfKeysym(c.keysym), c.boundary) << std::hex << c.keysym;
  }
  EXPECT_EQ(boundaryOfKey(key::kSpace), Boundary::space);
  EXPECT_EQ(boundaryOfKey(key::kEnter), Boundary::returnKey);
  EXPECT_EQ(boundaryOfKey(key::kKeypadEnter), Boundary::keypadEnter);
  for (std::uint32_t other : {0u, key::kTab, key::kPause, key::kBackspace, 30u})
    EXPECT_FALSE(boundaryOfKey(other)) << other;
  // Each physical boundary key is listed once, each keysym once.
  std::set<std::uint32_t> keys, keysyms;
  for (const BoundaryKey& k : kBoundaryKeys) {
    EXPECT_TRUE(keysyms.insert(k.keysym).second) << k.keysym;
    if (k.key) EXPECT_TRUE(keys.insert(k.key).second) << k.key;
  }
  EXPECT_EQ(keys.size(), 3u);
}

TEST(BoundaryKeys, APressIsJudgedByWhatItTypesFirst) {
  PressedKey press;
  press.key = 84;  // the keypad's 5, typing a keypad Space in this keymap
  press.keysym = keysym::kKeypadSpace;
  EXPECT_EQ(press.boundary(), Boundary::space);
  press = PressedKey{key::kEnter, 0, kShift | kCapsLock, true};
  EXPECT_EQ(press.boundary(), Boundary::returnKey);  // keysym unknown: the key decides
  EXPECT_EQ(press.shortcutModifiers(), kShift);
  press = PressedKey{30, 'a', 0, false};
  EXPECT_FALSE(press.boundary());
}

TEST(BoundaryKeys, SeparatorsAreOneSpaceOrLineBreak) {
  for (std::u16string_view yes : {u" ", u"\u00A0", u"\n", u"\r"})
    EXPECT_TRUE(isBoundarySeparator(yes));
  for (std::u16string_view no : {u"", u"\t", u"  ", u"a", u"\u2009", u" \n"})
    EXPECT_FALSE(isBoundarySeparator(no));
  EXPECT_TRUE(isSpaceSeparator(u' '));
  EXPECT_TRUE(isSpaceSeparator(u'\u00A0'));
  EXPECT_FALSE(isSpaceSeparator(u'\n'));
}

TEST(KeyNumbering, X11KeycodesAreEvdevCodesPlusEight) {
  EXPECT_EQ(x11Keycode(key::kSpace), 65u);
  EXPECT_EQ(x11Keycode(key::kPause), 127u);
  EXPECT_EQ(evdevCode(104), key::kKeypadEnter);
  EXPECT_FALSE(evdevCode(7));
}

}  // namespace
}  // namespace kavrin::platform
