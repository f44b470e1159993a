// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/monitor/keyboard_layouts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kavrin {
namespace {

using platform::Layout;

// A small list of layouts, enough to pin the classification and selection rules without
// a whole simulated desktop.
class FakeLayouts : public platform::Layouts {
 public:
  // The reference points into the vector, so the next add() may leave it dangling. Use it at once
  // or not at all.
  Layout& add(std::string id, std::string language) {
    entries.push_back(Layout{id, "", "", std::move(language)});
    return entries.back();
  }

  std::optional<std::vector<Layout>> list() override {
    if (listFails) return std::nullopt;
    return entries;
  }
  // The id is looked up among the entries, so an empty or unlisted currentId gives nullopt.
  // listFails has no effect here.
  std::optional<Layout> current() override {
    for (const auto& entry : entries) {
      if (entry.id == currentId) return entry;
    }
    return std::nullopt;
  }
  // Each attempt is recorded first, even one that is then refused or names an unknown layout.
  // currentId changes only when both checks pass.
  bool select(std::string_view id) override {
    selectAttempts.emplace_back(id);
    if (std::find(refusing.begin(), refusing.end(), id) != refusing.end()) return false;
    if (std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return e.id == id; }))
      return false;
    currentId = std::string(id);
    return true;
  }

  std::vector<Layout> entries;
  std::string currentId;
  // Ids that remain in the list but cannot be selected, which is what forces a fallback.
  std::vector<std::string> refusing;
  bool listFails = false;
  std::vector<std::string> selectAttempts;
};

TEST(KeyboardLayoutsLanguage, TheTagsPrefixDecides) {
  struct Case {
    const char* tag;
    std::optional<KeyboardLanguage> expected;
  };
  // Region and letter case are ignored: "es-419" is read as "es" and "RU" as "ru". A tag without a
  // supported language, the empty one included, gives no language rather than a default.
  for (const Case& c :
       {Case{"ru", KeyboardLanguage::russian}, Case{"RU", KeyboardLanguage::russian},
        Case{"en-GB", KeyboardLanguage::english}, Case{"de-CH", KeyboardLanguage::german},
        Case{"fr-CA", KeyboardLanguage::french}, Case{"es-419", KeyboardLanguage::spanish},
        Case{"uk", KeyboardLanguage::ukrainian}, Case{"pl", std::nullopt},
        Case{"", std::nullopt}}) {
    // The function is static and looks at the tag alone, so no list of layouts is needed.
    EXPECT_EQ(KeyboardLayouts::language(Layout{"x", "", "", c.tag}), c.expected) << c.tag;
  }
}

TEST(KeyboardLayoutsList, EveryLanguageNeedsALayout) {
  FakeLayouts layouts;
  layouts.add("xkb:us", "en");
  // A layout in an unsupported language: it must not help to satisfy any of the requests below.
  layouts.add("xkb:pl", "pl");
  KeyboardLayouts sources(layouts);
  // An empty request is met as long as the list can be read.
  EXPECT_TRUE(sources.hasKeyboardLayouts({}));
  EXPECT_TRUE(sources.hasKeyboardLayouts({KeyboardLanguage::english}));
  EXPECT_FALSE(sources.hasKeyboardLayouts({KeyboardLanguage::english, KeyboardLanguage::russian}));
  // Three languages are asked for and only English has a layout, so the answer is the part that
  // can be served rather than all or nothing.
  EXPECT_EQ(sources.languagesWithKeyboardLayouts(
                {KeyboardLanguage::english, KeyboardLanguage::russian, KeyboardLanguage::german}),
            (LanguageSet{KeyboardLanguage::english}));
  layouts.listFails = true;
  // A failed list turns even the empty request into false, and the query below gives an empty set
  // although "xkb:us" is still among the entries.
  EXPECT_FALSE(sources.hasKeyboardLayouts({}));
  EXPECT_TRUE(sources.languagesWithKeyboardLayouts({KeyboardLanguage::english}).empty());
}

TEST(KeyboardLayoutsSelect, FallsBackToTheNextLayoutOfTheLanguage) {
  FakeLayouts layouts;
  layouts.add("xkb:us", "en");
  layouts.add("xkb:ru(winkeys)", "ru");
  layouts.add("xkb:ru(phonetic)", "ru");
  // Starting from English makes the Russian result further down the effect of the selection.
  layouts.currentId = "xkb:us";
  layouts.refusing = {"xkb:ru(winkeys)"};
  KeyboardLayouts sources(layouts);
  EXPECT_TRUE(sources.select(KeyboardLanguage::russian));
  // The refused layout is tried first because it was added first. The English one is never
  // attempted.
  EXPECT_EQ(layouts.selectAttempts,
            (std::vector<std::string>{"xkb:ru(winkeys)", "xkb:ru(phonetic)"}));
  EXPECT_EQ(sources.currentLayoutLanguage(), KeyboardLanguage::russian);

  EXPECT_FALSE(sources.select(KeyboardLanguage::french));
  layouts.listFails = true;
  // An English layout exists, so this false comes from the failed list.
  EXPECT_FALSE(sources.select(KeyboardLanguage::english));
  // An input method types: no current layout, so no language.
  layouts.currentId = "org.example.inputmethod";
  // listFails is still set, but the fake's current() ignores it: the missing language is due to
  // the id, which no entry has.
  EXPECT_EQ(sources.currentLayoutLanguage(), std::nullopt);
}

TEST(KeyboardLayoutsDiagnostic, ListsTheLayoutsInOrder) {
  FakeLayouts layouts;
  layouts.add("xkb:us", "en");
  layouts.add("xkb:ru", "ru");
  // The language is taken from the tag and not from the id, so "xkb:ua" is printed with "uk".
  layouts.add("xkb:ua", "uk");
  layouts.add("xkb:pl", "pl");
  layouts.currentId = "xkb:us";
  KeyboardLayouts sources(layouts);
  EXPECT_EQ(sources.diagnostic(),
            "current=en; kavrinInstalled=false; kavrinSelected=false; available="
            "xkb:us:en, xkb:ru:ru, xkb:ua:uk, xkb:pl:other");
}

TEST(KeyboardLayoutsDiagnostic, OwnInputMethodInstalledAndSelected) {
  FakeLayouts layouts;
  KeyboardLayouts sources(layouts);
  // The caller passes these flags in, as the list of layouts cannot tell about an input method.
  // Fields left out count as false.
  EXPECT_EQ(sources.diagnostic({.installed = true}),
            "current=unknown; kavrinInstalled=true; kavrinSelected=false; available=");
  EXPECT_EQ(sources.diagnostic({.installed = true, .selected = true}),
            "current=unknown; kavrinInstalled=true; kavrinSelected=true; available=");
  layouts.listFails = true;
  // When the list fails, the flags are left out of the line even though installed was passed as
  // true.
  EXPECT_EQ(sources.diagnostic({.installed = true}), "current=unknown; available=none");
}

}  // namespace
}  // namespace kavrin
