// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/core/spelling_repair.h"

#include <gtest/gtest.h>

#include "kavrin/core/unicode.h"

namespace kavrin {
namespace {

using L = KeyboardLanguage;

// A dictionary that proposes one fixed spelling and counts how often it is asked.
struct Proposal {
  explicit Proposal(std::optional<std::u16string> a) : answer(std::move(a)) {}
  std::optional<std::u16string> answer;
  int asked = 0;
  std::u16string lastWord;
  // The returned callable holds a pointer to this object, so the Proposal must outlive it and must
  // not be moved while it is in use. The tests keep each one in a named local for that reason.
  SpellingRepair::Suggest fn() {
    return [this](std::u16string_view w) {
      ++asked;
      // The view is copied into an owned string because the test reads it after the call, when the
      // viewed text may be gone.
      lastWord = std::u16string(w);
      return answer;
    };
  }
};

struct Case {
  std::u16string word;
  L language;
  // Empty means the dictionary has no suggestion; in the next field, empty means the typed word is
  // left alone.
  std::optional<std::u16string> proposal;
  std::optional<std::u16string> want;
};

// Each row runs the whole decision. "Helo" is looked up as "helo", the proposal "hello" is one
// edit away, and the capital is put back to give "Hello". "Hallo" with the proposal "hallo" yields
// nothing, because the two are equal once the case is set aside.
TEST(SpellingRepairTest, Decisions) {
  const std::vector<Case> cases = {
      {u"Helo", L::english, u"hello", u"Hello"},
      {u"recieve", L::english, u"receive", u"receive"},
      {u"wrold", L::english, u"world", u"world"},
      {u"helllo", L::english, u"hello", u"hello"},
      {u"wrd", L::english, u"word", std::nullopt},  // 3 characters
      {u"hello", L::english, u"hello", std::nullopt},
      {u"helo", L::english, std::nullopt, std::nullopt},
      // Proposals that do not look like one ordinary English word.
      {u"helo", L::english, u"he lo", std::nullopt},
      {u"helo", L::english, u"he-lo", std::nullopt},
      {u"dont", L::english, u"don't", std::nullopt},
      {u"helo", L::english, u"Hello", std::nullopt},
      {u"cafe", L::english, u"café", std::nullopt},
      // Two edits away.
      {u"hxllx", L::english, u"hello", std::nullopt},
      {u"ehllo", L::english, u"hello", u"hello"},
      {u"ehlol", L::english, u"hello", std::nullopt},
      {u"helo", L::english, u"helloo", std::nullopt},
      // Russian alphabet only.
      {u"превет", L::russian, u"привет", u"привет"},
      {u"Превет", L::russian, u"привет", u"Привет"},
      {u"ёжык", L::russian, u"ёжик", u"ёжик"},
      {u"прівет", L::russian, u"пр\u0456вет", std::nullopt},
      {u"превет", L::russian, u"privet", std::nullopt},
      // German and French letters; the first capital restored (a German noun).
      {u"Dokumentatioon", L::german, u"dokumentation", u"Dokumentation"},
      {u"grüse", L::german, u"grüße", u"grüße"},
      {u"Hallo", L::german, u"hallo", std::nullopt},
      {u"grüse", L::german, u"grü\u00DFe\u0301", std::nullopt},
      {u"trés", L::french, u"très", u"très"},
      {u"bonjuor", L::french, u"bonjour", u"bonjour"},
      {u"bonjoxr", L::french, u"bonjoñr", std::nullopt},
      // No alphabet is defined for Spanish.
      {u"holla", L::spanish, u"hola", std::nullopt},
  };
  for (const auto& c : cases) {
    // A fresh dictionary for each row, with no protected words, so the outcome depends on the
    // word, the language and the proposal alone.
    Proposal p{c.proposal};
    EXPECT_EQ(SpellingRepair::corrected(c.word, c.language, {}, p.fn()), c.want)
        << unicode::toUtf8(c.word) << " -> " << unicode::toUtf8(c.proposal.value_or(u"-"));
  }
}

TEST(SpellingRepairTest, RejectedBeforeAsking) {
  // One character over the longest word accepted, which the end of this test shows to be 32.
  const std::u16string longWord(33, u'a');
  const std::vector<std::u16string> words = {u"HELO",  u"heLlo", u"hello2", u"hel",
                                             longWord, u"he-lo", u""};
  for (const auto& w : words) {
    Proposal p{u"hello"};
    EXPECT_EQ(SpellingRepair::corrected(w, L::english, {}, p.fn()), std::nullopt)
        << unicode::toUtf8(w);
    // The count matters as much as the empty result: it shows that the word itself was turned
    // down, not the proposal.
    EXPECT_EQ(p.asked, 0) << unicode::toUtf8(w);
  }
  // 32 characters are still allowed, and the dictionary hears the lower-cased word.
  Proposal p{std::nullopt};
  // A leading capital is allowed, unlike the inner one in "heLlo". The result is ignored because
  // only the question put to the dictionary is checked.
  SpellingRepair::corrected(u"A" + std::u16string(31, u'b'), L::english, {}, p.fn());
  EXPECT_EQ(p.asked, 1);
  EXPECT_EQ(p.lastWord, u"a" + std::u16string(31, u'b'));
}

TEST(SpellingRepairTest, ProtectedWordsAndTheBuiltInCorrection) {
  Proposal p{u"hello"};
  // The protected entry is lower case, yet it shields the capitalised "Helo" as well.
  EXPECT_EQ(SpellingRepair::corrected(u"Helo", L::english, {u"helo"}, p.fn()), std::nullopt);
  EXPECT_EQ(p.asked, 0);
  EXPECT_EQ(SpellingRepair::corrected(u"курицой", L::russian, {}, p.fn()), u"курицей");
  EXPECT_EQ(SpellingRepair::corrected(u"Курицой", L::russian, {}, p.fn()), u"Курицей");
  // Still zero after both calls: the built-in correction answers before the dictionary, whose
  // "hello" would be useless here.
  EXPECT_EQ(p.asked, 0);
  // No dictionary at all: nothing but the built-in correction.
  EXPECT_EQ(SpellingRepair::corrected(u"Helo", L::english, {}, {}), std::nullopt);
  // An empty function is a valid argument, so it must be tested before it is called.
  EXPECT_EQ(SpellingRepair::corrected(u"курицой", L::russian, {}, {}), u"курицей");
}

TEST(SpellingRepairTest, SingleEdit) {
  EXPECT_TRUE(SpellingRepair::isSingleEdit(u"helo", u"hello"));
  EXPECT_TRUE(SpellingRepair::isSingleEdit(u"hello", u"helo"));
  EXPECT_TRUE(SpellingRepair::isSingleEdit(u"hallo", u"hello"));
  // Swapping two neighbours counts as one edit: the "le" in "hlelo" becomes "el".
  EXPECT_TRUE(SpellingRepair::isSingleEdit(u"hlelo", u"hello"));
  EXPECT_FALSE(SpellingRepair::isSingleEdit(u"hello", u"hello"));
  // The swapped letters stand at indexes 1 and 3, not side by side, so this takes more than one
  // edit.
  EXPECT_FALSE(SpellingRepair::isSingleEdit(u"hlleo", u"hello"));
  EXPECT_FALSE(SpellingRepair::isSingleEdit(u"ab", u"abcd"));
  EXPECT_TRUE(SpellingRepair::isSingleEdit(u"", u"a"));
  // Canonically equivalent characters are the same character.
  EXPECT_FALSE(SpellingRepair::isSingleEdit(u"caf\u00E9", u"cafe\u0301"));
  // Counted in code units the lengths are 6 and 4, which would look like two edits. Counted in
  // characters they are 5 and 4, and only the "s" is extra.
  EXPECT_TRUE(SpellingRepair::isSingleEdit(u"cafe\u0301s", u"caf\u00E9"));
}

}  // namespace
}  // namespace kavrin
