// SPDX-License-Identifier: GPL-3.0-or-later
// The Linux backend's plain functions: no desktop needed.
#include <gtest/gtest.h>

#include "../src/application_quarantine.h"
#include "kavrin/linux/atspi_accessibility.h"
#include "kavrin/linux/layout_switchers.h"
#include "kavrin/linux/xkb_layouts.h"
#include "kavrin/platform/keys.h"

namespace kavrin::linux_desktop {
namespace {

TEST(XkbLayouts, LayoutNamesGiveLanguages) {
  struct Case {
    const char* layout;
    const char* language;
  };
  for (const Case& c : {Case{"us", "en"}, Case{"gb", "en"}, Case{"ru", "ru"}, Case{"de", "de"},
                        Case{"es", "es"}, Case{"latam", "es"}, Case{"fr", "fr"}, Case{"ua", "uk"},
                        Case{"pl", ""}, Case{"ch", ""}, Case{"", ""}}) {
    EXPECT_EQ(languageOfLayout(c.layout), c.language) << c.layout;
  }
}

TEST(LayoutSwitchers, GnomeSourceNamesMapToGroups) {
  // The Shell keeps a fallback us group after the sources ("us,ru,us").
  auto layouts = parseXkbLayouts("us,ru,de,us", ",,nodeadkeys,");
  EXPECT_EQ(gnomeSourceName(layouts[0]), "xkb:us");
  EXPECT_EQ(gnomeSourceName(layouts[2]), "xkb:de+nodeadkeys");
  EXPECT_EQ(groupOfGnomeSource("xkb:ru", layouts), 1);
  EXPECT_EQ(groupOfGnomeSource("xkb:us", layouts), 0);  // the first of two
  EXPECT_EQ(groupOfGnomeSource("xkb:de+nodeadkeys", layouts), 2);
  EXPECT_EQ(groupOfGnomeSource("xkb:de", layouts), std::nullopt);
  EXPECT_EQ(groupOfGnomeSource("ibus:kavrin", layouts), std::nullopt);
  EXPECT_EQ(groupOfGnomeSource("", layouts), std::nullopt);
}

TEST(LayoutSwitchers, AcceleratorsAsGnomeStoresThem) {
  auto super = parseAccelerator("<Super>space");
  ASSERT_TRUE(super);
  EXPECT_EQ(super->modifiers, std::vector<unsigned long>{0xffeb});  // Super_L
  EXPECT_EQ(super->key, 0x20u);
  auto three = parseAccelerator("<Shift><Primary><Alt>x");
  ASSERT_TRUE(three);
  EXPECT_EQ(three->modifiers.size(), 3u);
  EXPECT_EQ(three->key, 0x78u);
  for (const char* bad : {"", "<Super>", "<Super", "<Hyper>space", "<Super>nosuchkey"}) {
    EXPECT_FALSE(parseAccelerator(bad)) << bad;
  }
}

TEST(XkbLayouts, RulesNamesBecomeOneLayoutPerGroup) {
  auto layouts = parseXkbLayouts("us,ru,de", ",phonetic,");
  ASSERT_EQ(layouts.size(), 3u);
  EXPECT_EQ(layouts[0].identifier, "xkb:us");
  EXPECT_EQ(layouts[1].identifier, "xkb:ru(phonetic)");
  EXPECT_EQ(layouts[1].group, 1);
  EXPECT_EQ(layouts[1].layout, "ru");
  EXPECT_EQ(layouts[1].variant, "phonetic");
  EXPECT_EQ(layouts[1].language, "ru");
  EXPECT_EQ(layouts[2].identifier, "xkb:de");
  EXPECT_TRUE(parseXkbLayouts("", "").empty());
  // XKB has four groups; a fifth name can never be active.
  EXPECT_EQ(parseXkbLayouts("us,ru,de,fr,es", "").size(), 4u);
}

// One slow answer on a loaded machine costs a short pause; an application that keeps
// missing is left alone longer each time, and a long quiet spell starts over.
TEST(ApplicationQuarantine, PausesGrowWhileMissesKeepComing) {
  using Q = ApplicationQuarantine;
  Q q;
  const std::string app = ":1.7";
  gint64 t = 1'000'000'000;
  EXPECT_TRUE(q.available(app, t));
  q.quarantine(app, t);
  EXPECT_FALSE(q.available(app, t + Q::kFirstQuarantineUs - 1));
  EXPECT_TRUE(q.available(":1.8", t)) << "only the application that missed";
  t += Q::kFirstQuarantineUs;
  EXPECT_TRUE(q.available(app, t));
  // Missing again soon after: each pause twice the last, up to the longest.
  gint64 expected = Q::kFirstQuarantineUs;
  for (int miss = 0; miss < 6; ++miss) {
    expected = std::min(expected * 2, Q::kQuarantineUs);
    q.quarantine(app, t);
    EXPECT_FALSE(q.available(app, t + expected - 1)) << miss;
    t += expected;
    EXPECT_TRUE(q.available(app, t)) << miss;
  }
  // A miss during a pause does not lengthen it.
  q.quarantine(app, t);
  q.quarantine(app, t + 10);
  EXPECT_TRUE(q.available(app, t + Q::kQuarantineUs));
  t += Q::kQuarantineUs;
  // Long after the last pause: back to the short one.
  t += Q::kForgetUs + 1;
  EXPECT_TRUE(q.available(app, t));
  q.quarantine(app, t);
  EXPECT_TRUE(q.available(app, t + Q::kFirstQuarantineUs));
}

TEST(KeyCodes, X11KeycodesAndEvdevCodesMapBothWays) {
  struct Case {
    unsigned x;
    std::uint32_t evdev;
  };
  // a, s, q, z, 1, Space, Return, keypad Enter, grave, Backspace, Left Alt, Left Super
  for (const Case& c :
       {Case{38, 30}, Case{39, 31}, Case{24, 16}, Case{52, 44}, Case{10, 2}, Case{65, 57},
        Case{36, 28}, Case{104, 96}, Case{49, 41}, Case{22, 14}, Case{64, 56}, Case{133, 125}}) {
    EXPECT_EQ(platform::evdevCode(c.x), c.evdev) << c.x;
    EXPECT_EQ(platform::x11Keycode(c.evdev), c.x);
  }
  EXPECT_FALSE(platform::evdevCode(3));
}

TEST(TextUnits, CodePointToolkitsCountAstralCharactersOnce) {
  const std::string text =
      "x\xF0\x9F\x98\x80"
      "ab";  // "x😀ab"
  EXPECT_EQ(utf16FromNative(TextUnit::codePoints, text, 0), 0);
  EXPECT_EQ(utf16FromNative(TextUnit::codePoints, text, 2), 3);
  EXPECT_EQ(utf16FromNative(TextUnit::codePoints, text, 4), 5);
  EXPECT_FALSE(utf16FromNative(TextUnit::codePoints, text, 5)) << "past the end";
  EXPECT_EQ(nativeFromUtf16(TextUnit::codePoints, text, 3), 2);
  EXPECT_EQ(nativeFromUtf16(TextUnit::codePoints, text, 5), 4);
  EXPECT_FALSE(nativeFromUtf16(TextUnit::codePoints, text, 2)) << "inside the surrogate pair";
  EXPECT_FALSE(nativeFromUtf16(TextUnit::codePoints, text, 6));
  // UTF-16 toolkits need no conversion at all.
  EXPECT_EQ(utf16FromNative(TextUnit::utf16, "", 7), 7);
  EXPECT_EQ(nativeFromUtf16(TextUnit::utf16, "", 7), 7);
}

TEST(TextUnits, InsertionLengthsAreBytesForCodePointToolkitsAndUnitsForQt) {
  const std::string text = "\xF0\x9F\x98\x80привет";  // 4 + 12 bytes, 2 + 6 UTF-16 units
  EXPECT_EQ(insertionLength(TextUnit::codePoints, text), 16);
  EXPECT_EQ(insertionLength(TextUnit::utf16, text), 8);
}

}  // namespace
}  // namespace kavrin::linux_desktop
