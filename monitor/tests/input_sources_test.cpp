// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/monitor/input_sources.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kavrin {
namespace {

using platform::InputSource;

// A small list of sources, enough to pin the classification and selection rules without
// a whole simulated desktop.
struct FakeSource : platform::HandleObject {
  // The tests compare this id in selection attempts and in the diagnostic line.
  std::string id;
  std::optional<std::string> type;
  // Absence has two levels: an outer nullopt is a source with no language list at all, an inner
  // nullopt is one entry of the list that is not text.
  std::optional<std::vector<std::optional<std::string>>> languages;
  bool enabled = true;
  bool selectable = true;
};

// Keeps its sources in the order they were added, and the fallback and diagnostic tests depend on
// that order. The accessors use the result of as<FakeSource>() without a check, so only sources
// made by add() may be passed in.
class FakeService : public platform::InputSourceService {
 public:
  // The defaults describe an enabled, selectable keyboard layout, so a test spells out only the
  // property it is about. The returned handle refers to the same FakeSource as the listed one.
  InputSource add(std::string id, std::optional<std::vector<std::optional<std::string>>> langs,
                  std::optional<std::string> type = std::string(platform::kTISTypeKeyboardLayout),
                  bool enabled = true, bool selectable = true) {
    auto s = std::make_shared<FakeSource>();
    s->id = std::move(id);
    s->type = std::move(type);
    s->languages = std::move(langs);
    s->enabled = enabled;
    s->selectable = selectable;
    sources.push_back(InputSource(s));
    return sources.back();
  }

  // Without `all`, disabled sources are left out. A failed list is nullopt rather than an empty
  // vector, which lets the tests tell "cannot be read" from "nothing there".
  std::optional<std::vector<InputSource>> createInputSourceList(bool all) override {
    if (listFails) return std::nullopt;
    std::vector<InputSource> out;
    for (const auto& s : sources)
      if (all || s.as<FakeSource>()->enabled) out.push_back(s);
    return out;
  }
  InputSource copyCurrentKeyboardInputSource() override { return current; }
  std::optional<std::string> inputSourceID(const InputSource& s) override {
    return s.as<FakeSource>()->id;
  }
  std::optional<std::string> inputSourceType(const InputSource& s) override {
    return s.as<FakeSource>()->type;
  }
  std::optional<std::vector<std::optional<std::string>>> inputSourceLanguages(
      const InputSource& s) override {
    return s.as<FakeSource>()->languages;
  }
  // The attempt is recorded before the refusal, so selectAttempts also holds the tries that
  // failed. The current source changes only on success.
  bool selectInputSource(const InputSource& s) override {
    selectAttempts.push_back(s.as<FakeSource>()->id);
    if (!s.as<FakeSource>()->selectable) return false;
    current = s;
    return true;
  }

  std::vector<InputSource> sources;
  // Stays a default handle until a test assigns it or a selection succeeds; the diagnostic then
  // reports current=unknown.
  InputSource current;
  bool listFails = false;
  std::vector<std::string> selectAttempts;
};

using Tags = std::vector<std::optional<std::string>>;

// Order matters only among tags that map to a language: {"uk", "ru"} is Ukrainian, while in {"pl",
// "ru"} the first tag maps to nothing and Russian is found second. Region suffixes and letter case
// do not count.
TEST(InputSourcesLanguage, FirstMatchingTagDecides) {
  struct Case {
    std::optional<Tags> tags;
    std::optional<KeyboardLanguage> expected;
  };
  const std::vector<Case> cases = {
      {Tags{"ru", "en"}, KeyboardLanguage::russian},
      {Tags{"en", "ru"}, KeyboardLanguage::english},
      {Tags{"RU"}, KeyboardLanguage::russian},
      {Tags{"en-GB"}, KeyboardLanguage::english},
      {Tags{"de-CH"}, KeyboardLanguage::german},
      {Tags{"fr-CA"}, KeyboardLanguage::french},
      {Tags{"es-419"}, KeyboardLanguage::spanish},
      {Tags{"uk"}, KeyboardLanguage::ukrainian},
      {Tags{"uk", "ru"}, KeyboardLanguage::ukrainian},
      {Tags{"pl"}, std::nullopt},
      {Tags{"pl", "ru"}, KeyboardLanguage::russian},
      {Tags{std::nullopt, "de"}, KeyboardLanguage::german},  // a non-text tag is skipped
      {Tags{}, std::nullopt},
      {std::nullopt, std::nullopt},
  };
  // Each row gets its own service, so the source under test is the only one there.
  for (const auto& c : cases) {
    FakeService service;
    InputSource s = service.add("x", c.tags);
    EXPECT_EQ(InputSources(service).language(s), c.expected);
  }
}

TEST(InputSourcesLayouts, EveryLanguageNeedsAnEnabledLayout) {
  FakeService service;
  service.add("com.apple.keylayout.US", Tags{"en"});
  service.add("com.apple.keylayout.Russian", Tags{"ru"},
              std::string(platform::kTISTypeKeyboardLayout),
              /*enabled=*/false);
  // This source is enabled and tagged German, but its type is an input mode: a matching tag alone
  // does not make a layout.
  service.add("im.de", Tags{"de"}, std::string(platform::kTISTypeKeyboardInputMode));
  InputSources sources(service);
  // No language is required, so nothing can be missing and the answer is true as long as the list
  // can be read.
  EXPECT_TRUE(sources.hasKeyboardLayouts({}));
  EXPECT_TRUE(sources.hasKeyboardLayouts({KeyboardLanguage::english}));
  EXPECT_FALSE(sources.hasKeyboardLayouts({KeyboardLanguage::english, KeyboardLanguage::russian}));
  EXPECT_FALSE(sources.hasKeyboardLayouts({KeyboardLanguage::german}));  // input method only
  service.listFails = true;
  // The same empty set that gave true above now gives false: a list that cannot be read counts as
  // a failure even when nothing is asked of it.
  EXPECT_FALSE(sources.hasKeyboardLayouts({}));
}

TEST(InputSourcesSelect, FallsBackToTheNextLayoutOfTheLanguage) {
  FakeService service;
  service.add("us", Tags{"en"});
  service.add("ru.broken", Tags{"ru"}, std::string(platform::kTISTypeKeyboardLayout), true,
              /*selectable=*/false);
  // Carries the right tag and would accept selection, and it stands before the phonetic layout.
  // Its absence from the attempts below shows that selection filters by type.
  service.add("ru.im", Tags{"ru"}, std::string(platform::kTISTypeKeyboardInputMode));
  service.add("ru.phonetic", Tags{"ru"});
  InputSources sources(service);
  EXPECT_TRUE(sources.select(KeyboardLanguage::russian));
  // Of the four sources, "us" is skipped for its language and "ru.im" for its type; "ru.broken" is
  // tried and refused, and "ru.phonetic" is then accepted.
  EXPECT_EQ(service.selectAttempts, (std::vector<std::string>{"ru.broken", "ru.phonetic"}));
  EXPECT_EQ(sources.currentLayoutLanguage(), KeyboardLanguage::russian);

  // No source is tagged French, so there is nothing to try.
  EXPECT_FALSE(sources.select(KeyboardLanguage::french));
  service.listFails = true;
  // "us" would match here, so the false can only come from the failed list.
  EXPECT_FALSE(sources.select(KeyboardLanguage::english));
}

TEST(InputSourcesDiagnostic, ListsEnabledLayoutsInOrder) {
  FakeService service;
  // The current source is the very handle that the list holds, as the sources compared here come
  // from one add().
  service.current = service.add("com.apple.keylayout.US", Tags{"en"});
  service.add("com.apple.keylayout.Russian", Tags{"ru"});
  service.add("com.apple.keylayout.Ukrainian", Tags{"uk"});
  // A layout whose language is not supported is still listed, with "other" in place of a language
  // code.
  service.add("com.apple.keylayout.Polish", Tags{"pl"});
  // Enabled and tagged English, yet missing from the expected line because a character palette is
  // not a keyboard layout.
  service.add("com.apple.CharacterPalette", Tags{"en"},
              std::string(platform::kTISTypeCharacterPalette));
  InputSources sources(service);
  EXPECT_EQ(sources.diagnostic(),
            "current=en; kavrinInstalled=false; kavrinSelected=false; available="
            "com.apple.keylayout.US:en, com.apple.keylayout.Russian:ru, "
            "com.apple.keylayout.Ukrainian:uk, com.apple.keylayout.Polish:other");
}

TEST(InputSourcesDiagnostic, OwnInputMethodInstalledButDisabledAndSelected) {
  FakeService service;
  InputSource own = service.add(InputSources::ownInputMethodIdentifier(), Tags{"ru"},
                                std::string(platform::kTISTypeKeyboardInputMethodWithoutModes),
                                /*enabled=*/false);
  InputSources sources(service);
  // The fake returns disabled sources only when asked for all of them, so kavrinInstalled=true
  // means that the lookup goes beyond the enabled ones. The available list is empty because the
  // input method is no layout.
  EXPECT_EQ(sources.diagnostic(),
            "current=unknown; kavrinInstalled=true; kavrinSelected=false; available=");
  EXPECT_TRUE(sources.source(InputSources::ownInputMethodIdentifier()) == own);
  service.current = own;  // an input method is never a current layout
  EXPECT_TRUE(sources.isKavrinSelected());
  // The source is tagged "ru", but current stays unknown: the type is checked as well as the tags.
  EXPECT_EQ(sources.diagnostic(),
            "current=unknown; kavrinInstalled=true; kavrinSelected=true; available=");
  service.listFails = true;
  // With no list the line shrinks to two parts. Both kavrin flags are dropped, although the input
  // method is still the current source.
  EXPECT_EQ(sources.diagnostic(), "current=unknown; available=none");
}

}  // namespace
}  // namespace kavrin
