// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever is typed, corrected or left alone, none of it reaches the log.

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "support/monitor_fixture.h"

namespace kavrin::testing {
namespace {

using LogPrivacy = MonitorFixture;

TEST_F(LogPrivacy, NoTypedTextInTheLog) {
  spell.words["en"] = {u"hello"};
  // Gives the run a spelling correction as well as the words typed in the wrong layout.
  spell.corrections["en"][u"helllo"] = u"hello";
  ASSERT_TRUE(monitor->start());
  sim::App& chrome = desktop->addApplication("google-chrome", "Chrome");

  const std::vector<std::string> words = {"ghbdtn", "helllo", "hello", "vbh", "secretword"};
  // Converted forms must stay out of the log too: "ghbdtn" becomes "привет", "vbh" becomes "мир",
  // and "helllo" on the Russian layout would read "рудддщ".
  std::vector<std::string> seen = {"привет", "мир", "hello", "рудддщ"};
  for (const auto& w : words) seen.push_back(w);

  for (int round = 0; round < 3; ++round) {
    desktop->setCurrentLayout(kUS);
    // Round 0 types into the editor with spaces, round 1 into a browser field, and round 2 into
    // the editor again with Return.
    sim::Element& field = round == 1 ? chrome.addWebField(u"") : editor.addTextArea(u"");
    desktop->focus(field);
    for (const auto& w : words) {
      ASSERT_TRUE(desktop->typeText(std::string_view(w)));
      desktop->typeKey(round == 2 ? sim::keys::returnKey : sim::keys::space);
      desktop->advance(0.2);
      // A correction may have switched the layout, and the next word has to be typed in Latin
      // letters again.
      desktop->setCurrentLayout(kUS);
    }
  }
  ASSERT_FALSE(desktop->logLines().empty());
  for (const auto& line : desktop->logLines()) {
    for (const auto& word : seen)
      EXPECT_EQ(line.message.find(word), std::string::npos) << line.message;
  }
  // Proves that text was really corrected, so the search above covered more than words left alone.
  EXPECT_GT(corrections, 0);
}

// The registry the code writes from names each line once.
TEST(MonitorLog, EveryLineIsListedOnce) {
  // A repeated text would also weaken the fixture's TearDown, whose map keeps only the first level
  // given for a text.
  std::set<std::string_view> texts;
  for (const auto& line : monitor_log::kAll)
    EXPECT_TRUE(texts.insert(line.message.text()).second) << line.message.text();
}

}  // namespace
}  // namespace kavrin::testing
