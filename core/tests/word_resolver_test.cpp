// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/core/word_resolver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kavrin/core/unicode.h"

namespace kavrin {
namespace {

using L = KeyboardLanguage;
using P = PhysicalKeyPress;

const LanguageSet kEnRu = {L::english, L::russian};

std::optional<WordResolution> resolveWord(std::u16string_view word, L current) {
  return WordResolver::resolve(word, current, kEnRu, {}, {});
}

WordResolution corrected(std::u16string text, std::u16string original, L language) {
  return {std::move(text), std::move(original), language, true};
}

WordResolution kept(std::u16string word, L language) {
  return {word, word, language, false};
}

struct Case {
  std::u16string word;
  L current;
  std::optional<WordResolution> want;
};

TEST(WordResolverTest, TypedWords) {
  const std::vector<Case> cases = {
      {u"ghbdtn", L::english, corrected(u"привет", u"ghbdtn", L::russian)},
      {u"Ghbdtn", L::english, corrected(u"Привет", u"Ghbdtn", L::russian)},
      {u"GHBDTN", L::english, corrected(u"ПРИВЕТ", u"GHBDTN", L::russian)},
      // The whole word reads "приветб", known nowhere: the comma is set aside and restored.
      {u"ghbdtn,", L::english, corrected(u"привет,", u"ghbdtn,", L::russian)},
      // "!" has no key in the US map, so only the punctuation step finds it.
      {u"ghbdtn!", L::english, corrected(u"привет!", u"ghbdtn!", L::russian)},
      // The keys keep their meaning: Shift+/ is the Russian comma, "!" the same in both.
      {u"ghbdtn?!.", L::english, corrected(u"привет,!.", u"ghbdtn?!.", L::russian)},
      {u"ghbdtn/", L::english, corrected(u"привет.", u"ghbdtn/", L::russian)},
      {u"ghbdtn^", L::english, corrected(u"привет:", u"ghbdtn^", L::russian)},
      // "." is the key of ю: the shorter run of marks is tried too.
      {u"k.,k./", L::english, corrected(u"люблю.", u"k.,k./", L::russian)},
      {u"руддщ,", L::russian, corrected(u"hello?", u"руддщ,", L::english)},
      // Shift carried on punctuation keys read in English, at the end and at the start.
      {u"ершыЖ", L::russian, corrected(u"this:", u"ершыЖ", L::english)},
      {u"ЭеруЭ", L::russian, corrected(u"\"the\"", u"ЭеруЭ", L::english)},
      // A comma never opens a word: "б" before "еру" is not read as ",".
      {u"беру", L::russian, kept(u"беру", L::russian)},
      // "[" is the key of х, read with it first and without it when that gives nothing.
      {u"[jhjij", L::english, corrected(u"хорошо", u"[jhjij", L::russian)},
      // Read as a bracket, it stays where it was typed.
      {u"[Ghbdtn", L::english, corrected(u"[Привет", u"[Ghbdtn", L::russian)},
      {u"[link", L::english, kept(u"[link", L::english)},
      {u"[K", L::english, kept(u"[K", L::english)},
      {u"[ghbdtn", L::english, corrected(u"[привет", u"[ghbdtn", L::russian)},
      {u"[(ghbdtn", L::english, corrected(u"[(привет", u"[(ghbdtn", L::russian)},
      // ")" has no key in the maps; the key of "ю" after it is the full stop of the US layout.
      {u"руддщ)ю", L::russian, corrected(u"hello).", u"руддщ)ю", L::english)},
      {u"руддщ!)б", L::russian, corrected(u"hello!),", u"руддщ!)б", L::english)},
      // Four closing characters are never split off.
      {u"ghbdtn!!!!", L::english, std::nullopt},
      // Typed with Russian active: the final key is a full stop only in English.
      {u"руддщю", L::russian, corrected(u"hello.", u"руддщю", L::english)},
      {u"hello", L::english, kept(u"hello", L::english)},
      {u"привет", L::russian, kept(u"привет", L::russian)},
      // No presses for "!" in Russian, and the core is not corrected.
      {u"привет!", L::russian, std::nullopt},
      {u"USB", L::english, kept(u"USB", L::english)},
      {u"API,", L::english, kept(u"API,", L::english)},
      {u"ООН", L::russian, kept(u"ООН", L::russian)},
      {u"", L::english, std::nullopt},
      {u"abc123", L::english, std::nullopt},
      // Unknown in both layouts: the word stands.
      {u"qzx", L::english, kept(u"qzx", L::english)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(resolveWord(c.word, c.current), c.want) << unicode::toUtf8(c.word);
}

// A word typed with a capital is also checked as typed: the dictionary may know a name
// only capitalised, in any language.
TEST(WordResolverTest, CapitalisedWordsAreCheckedAsTyped) {
  std::vector<std::u16string> asked;
  const WordValidator knowsOnlyLinux = [&](std::u16string_view w, L) {
    asked.emplace_back(w);
    return w == u"Linux";
  };
  auto r = WordResolver::resolve(u"Дштгч", L::russian, kEnRu, {}, knowsOnlyLinux);
  EXPECT_EQ(r, corrected(u"Linux", u"Дштгч", L::english));
  // Typed in lower case, only the lower-case reading is asked.
  asked.clear();
  r = WordResolver::resolve(u"дштгч", L::russian, kEnRu, {}, knowsOnlyLinux);
  EXPECT_EQ(r, kept(u"дштгч", L::russian));
  EXPECT_EQ(std::count(asked.begin(), asked.end(), u"Linux"), 0);
}

// A mixed tail is split off only where every key in it is closing punctuation in the
// layout meant: "ё" is "`" in the US layout, so "всё," never becomes "dc`?".
TEST(WordResolverTest, MixedTailNeedsClosingMarks) {
  const CustomWords custom = {{L::english, {u"dc"}}};
  EXPECT_EQ(WordResolver::resolve(u"всё,", L::russian, kEnRu, custom, {}), std::nullopt);
  EXPECT_EQ(WordResolver::resolve(u"вс)ю", L::russian, kEnRu, custom, {}),
            corrected(u"dc).", u"вс)ю", L::english));
}

TEST(WordResolverTest, AcronymsAreExactAndPerLanguage) {
  EXPECT_EQ(WordResolver::commonAcronyms(L::english).size(), 19u);
  EXPECT_EQ(WordResolver::commonAcronyms(L::russian).size(), 9u);
  EXPECT_TRUE(WordResolver::commonAcronyms(L::german).empty());
  // "usb" is not protected; reading it in Russian gives "гыи", unknown, so it just stands.
  EXPECT_EQ(resolveWord(u"usb", L::english), kept(u"usb", L::english));
  // A personal Russian word would convert "usb" but never "USB".
  const CustomWords custom = {{L::russian, {u"гыи"}}};
  EXPECT_EQ(WordResolver::resolve(u"USB", L::english, kEnRu, custom, {}), kept(u"USB", L::english));
  EXPECT_EQ(WordResolver::resolve(u"usb", L::english, kEnRu, custom, {}),
            corrected(u"гыи", u"usb", L::russian));
  EXPECT_EQ(WordResolver::closingPunctuation().size(), 11u);
}

TEST(WordResolverTest, Presses) {
  const std::vector<P> none;
  EXPECT_EQ(WordResolver::resolve(none, L::english, kEnRu, {}, {}), std::nullopt);
  // One press never corrects, even when the other layout knows the letter.
  const std::vector<P> one = {{34, false}};
  EXPECT_EQ(WordResolver::resolve(one, L::english, kEnRu, {{L::russian, {u"п"}}}, {}),
            kept(u"g", L::english));
  const std::vector<P> ghbdtn = {{34, true},  {35, false}, {48, false},
                                 {32, false}, {20, false}, {49, false}};
  EXPECT_EQ(WordResolver::resolve(ghbdtn, L::english, kEnRu, {}, {}),
            corrected(u"Привет", u"Ghbdtn", L::russian));
  // "hello." typed on the Russian layout, the last key shifted: text keeps the full stop
  // unshifted, the original shows the press's case.
  const std::vector<P> helloDot = {{35, false}, {18, false}, {38, false},
                                   {38, false}, {24, false}, {52, false}};
  EXPECT_EQ(WordResolver::resolve(helloDot, L::russian, kEnRu, {}, {}),
            corrected(u"hello.", u"руддщю", L::english));
  // A digit key has no reading.
  const std::vector<P> digit = {{2, false}, {35, false}};
  EXPECT_EQ(WordResolver::resolve(digit, L::english, kEnRu, {}, {}), std::nullopt);
}

TEST(WordResolverTest, KnownWordIsNotSplit) {
  // "руддщб" with "руддщб" a personal Russian word: known in its own layout, so the
  // split that would give "hello," is not tried.
  const CustomWords custom = {{L::russian, {u"руддщб"}}};
  EXPECT_EQ(WordResolver::resolve(u"руддщб", L::russian, kEnRu, custom, {}),
            kept(u"руддщб", L::russian));
  EXPECT_EQ(WordResolver::resolve(u"руддщб", L::russian, kEnRu, {}, {}),
            corrected(u"hello,", u"руддщб", L::english));
  // A suffix that reads a letter in the detected language is not punctuation.
  EXPECT_EQ(WordResolver::resolve(u"руддщф", L::russian, kEnRu, {}, {}),
            kept(u"руддщф", L::russian));
}

TEST(WordResolverTest, MarkedText) {
  const std::vector<P> presses = {{34, true},  {35, false}, {48, false},
                                  {32, false}, {20, false}, {49, false}};
  EXPECT_EQ(WordResolver::markedText(presses, L::english), u"Ghbdtn");
  EXPECT_EQ(WordResolver::markedText(presses, L::russian), u"Привет");
  const std::vector<P> digit = {{2, false}};
  EXPECT_EQ(WordResolver::markedText(digit, L::english), std::nullopt);
  // Shifted punctuation comes out unshifted.
  const std::vector<P> question = {{53, true}};
  EXPECT_EQ(WordResolver::markedText(question, L::english), u"/");
  EXPECT_EQ(WordResolver::applyingCase(u"ab", std::vector<P>{{30, true}, {31, true}, {32, true}}),
            u"AB");
  EXPECT_EQ(WordResolver::applyingCase(u"abc", std::vector<P>{{30, true}}), u"Abc");
}

TEST(WordResolverTest, InstanceAndValidator) {
  const WordResolver resolver;
  int calls = 0;
  const WordValidator v = [&](std::u16string_view w, L l) {
    ++calls;
    return l == L::russian && w == u"ьщылгф";
  };
  EXPECT_EQ(resolver.resolve(u"Moskua", L::english, kEnRu, {}, v),
            corrected(u"Ьщылгф", u"Moskua", L::russian));
  EXPECT_LE(calls, 84);
}

}  // namespace
}  // namespace kavrin
