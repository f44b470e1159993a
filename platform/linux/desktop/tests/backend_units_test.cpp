// The Linux backend's plain functions: no desktop needed.
#include <gtest/gtest.h>

#include "../src/application_quarantine.h"
#include "kavrin/linux/atspi_accessibility.h"
#include "kavrin/linux/key_codes.h"
#include "kavrin/linux/xkb_input_sources.h"

namespace kavrin::linux_desktop {
namespace {

TEST(XkbLayouts, LayoutNamesGiveLanguages) {
  struct Case {
    const char* layout;
    std::vector<std::string> languages;
  };
  for (const Case& c :
       {Case{"us", {"en"}}, Case{"gb", {"en"}}, Case{"ru", {"ru"}}, Case{"de", {"de"}},
        Case{"es", {"es"}}, Case{"latam", {"es"}}, Case{"fr", {"fr"}}, Case{"ua", {"uk"}},
        Case{"pl", {}}, Case{"ch", {}}, Case{"", {}}}) {
    EXPECT_EQ(languagesOfLayout(c.layout), c.languages) << c.layout;
  }
}

TEST(XkbLayouts, RulesNamesBecomeOneSourcePerGroup) {
  auto layouts = parseXkbLayouts("us,ru,de", ",phonetic,");
  ASSERT_EQ(layouts.size(), 3u);
  EXPECT_EQ(layouts[0].identifier, "xkb:us");
  EXPECT_EQ(layouts[1].identifier, "xkb:ru(phonetic)");
  EXPECT_EQ(layouts[1].group, 1);
  EXPECT_EQ(layouts[1].languages, std::vector<std::string>{"ru"});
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

TEST(KeyCodes, PhysicalPositionsMapBothWays) {
  struct Case {
    unsigned x;
    std::uint16_t virtualKey;
  };
  // a, s, q, z, 1, Space, Return, keypad Enter, grave, Backspace, Left Alt, Left Super
  for (const Case& c :
       {Case{38, 0}, Case{39, 1}, Case{24, 12}, Case{52, 6}, Case{10, 18}, Case{65, 49},
        Case{36, 36}, Case{104, 76}, Case{49, 50}, Case{22, 51}, Case{64, 58}, Case{133, 55}}) {
    EXPECT_EQ(virtualKeyCode(c.x), c.virtualKey) << c.x;
    EXPECT_EQ(xKeycode(c.virtualKey), c.x) << c.virtualKey;
  }
  EXPECT_FALSE(virtualKeyCode(255));
  EXPECT_FALSE(xKeycode(255));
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
