// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/hunspell_spell_checker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "kavrin/core/spelling_repair.h"
#include "kavrin/linux/trigram_index.h"

namespace kavrin::linux_desktop {
namespace {

namespace fs = std::filesystem;

// Tests the spell checker on installed dictionaries and on a small one written for the purpose,
// and the run index on its own. The system tests share two long-lived checkers, one used as it is
// and one whose preload has finished, so that corrections can be compared between them. The user
// dictionary tests write their files first, point XDG_DATA_HOME at them and make a fresh checker
// in the test body. The system tests need the American English and Russian Hunspell dictionaries
// to be installed.
bool contains(const std::vector<std::string>& list, std::string_view item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The index answers the same while words are added and once it is sealed in its compact
// form, and takes more words after that.
TEST(TrigramIndex, AnswersTheSameSealedOrNot) {
  TrigramIndex index;
  for (std::u32string_view word : {U"привет", U"world", U"word", U"a"}) index.add(word);
  // "привт" lacks a letter, "wordl" has two swapped, "worl" stops short, and "a" and "b" are
  // shorter than a run, so known, unknown and padded runs are all covered.
  const std::vector<std::u32string_view> probes = {U"привет", U"привт", U"world", U"wordl",
                                                   U"worl",   U"a",     U"b",     U"xyzzy"};
  std::vector<bool> known;
  std::vector<std::optional<std::pair<std::ptrdiff_t, std::ptrdiff_t>>> windows;
  for (auto word : probes) {
    known.push_back(index.mayContain(word));
    windows.push_back(index.editWindow(word));
  }
  // Fixed answers come first: the comparison below would also pass if the index gave the same
  // reply to everything.
  EXPECT_TRUE(known[0]);
  EXPECT_FALSE(known[1]);
  std::size_t size = index.size();
  index.seal();
  // Sealing moves the runs from one store to the other and must neither lose nor repeat one.
  EXPECT_EQ(index.size(), size);
  for (std::size_t i = 0; i < probes.size(); ++i) {
    EXPECT_EQ(index.mayContain(probes[i]), known[i]) << i;
    EXPECT_EQ(index.editWindow(probes[i]), windows[i]) << i;
  }
  // These runs wait beside the sealed array, so the word must be found before the next seal() as
  // well as after it.
  index.add(U"привт");
  EXPECT_TRUE(index.mayContain(U"привт"));
  index.add(U"привет");  // nothing new
  index.seal();
  EXPECT_TRUE(index.mayContain(U"привт"));
  EXPECT_TRUE(index.mayContain(U"привет"));
}

// The real dictionaries of the hunspell-en-us and hunspell-ru packages.
class SystemDictionaries : public ::testing::Test {
 protected:
  static HunspellSpellChecker& checker() {
    static HunspellSpellChecker instance(std::vector<fs::path>{"/usr/share/hunspell"});
    return instance;
  }
  // The same with the index in place: its answers must not differ.
  static HunspellSpellChecker& indexed() {
    static HunspellSpellChecker instance(std::vector<fs::path>{"/usr/share/hunspell"});
    // The initialiser runs once and waits, so no test gets this checker before its preload is
    // done.
    static bool ready = [] {
      instance.preload({"en_US", "ru_RU"});
      instance.waitForPreload();
      return true;
    }();
    (void)ready;
    return instance;
  }
};

TEST_F(SystemDictionaries, ListsInstalledDictionaries) {
  auto languages = checker().availableLanguages();
  EXPECT_TRUE(contains(languages, "en_US"));
  EXPECT_TRUE(contains(languages, "ru_RU"));
}

TEST_F(SystemDictionaries, HomeRegionBeforeOtherRegions) {
  auto languages = checker().availableLanguages();
  // A missing name gives the list's length, hence the contains() guards below: not every machine
  // has these regional dictionaries.
  auto position = [&](std::string_view name) {
    return std::find(languages.begin(), languages.end(), name) - languages.begin();
  };
  if (contains(languages, "es_ES") && contains(languages, "es_AR")) {
    EXPECT_LT(position("es_ES"), position("es_AR"));
  }
  if (contains(languages, "fr") && contains(languages, "fr_BE")) {
    EXPECT_LT(position("fr"), position("fr_BE"));
  }
}

TEST_F(SystemDictionaries, ChecksWordsInBothScripts) {
  EXPECT_TRUE(checker().isCorrectlySpelled(u"hello", "en_US"));
  EXPECT_TRUE(checker().isCorrectlySpelled(u"Hello", "en_US"));
  // "ghbdtn" is "привет" typed on the English layout, and "руддщ" below is "hello" typed on the
  // Russian one.
  EXPECT_FALSE(checker().isCorrectlySpelled(u"ghbdtn", "en_US"));
  EXPECT_TRUE(checker().isCorrectlySpelled(u"привет", "ru_RU"));
  EXPECT_FALSE(checker().isCorrectlySpelled(u"руддщ", "ru_RU"));
  EXPECT_FALSE(checker().isCorrectlySpelled(u"привет", "en_US"));
}

TEST_F(SystemDictionaries, ProperNamesAreKnownOnlyCapitalised) {
  EXPECT_TRUE(checker().isCorrectlySpelled(u"Москва", "ru_RU"));
  // TrigramIndex lowers what it stores and cannot tell the two spellings apart, so the check
  // itself has to.
  EXPECT_FALSE(checker().isCorrectlySpelled(u"москва", "ru_RU"));
}

TEST_F(SystemDictionaries, CorrectsOneKeystrokeAway) {
  struct Case {
    std::u16string word;
    std::string language;
    std::u16string expected;
  };
  const Case cases[] = {
      {u"helo", "en_US", u"hello"},       // missed double letter
      {u"Helo", "en_US", u"Hello"},       // capital kept
      {u"HELO", "en_US", u"HELLO"},       // capitals kept
      {u"teh", "en_US", u"the"},          // swapped neighbours
      {u"recieve", "en_US", u"receive"},  // swapped neighbours
      {u"wprld", "en_US", u"world"},      // keyboard neighbour
      {u"hrllo", "en_US", u"hello"},      // keyboard neighbour
      {u"hellpo", "en_US", u"hello"},     // extra key beside its neighbour
      {u"превет", "ru_RU", u"привет"},   {u"приветт", "ru_RU", u"привет"},  // typed twice
      {u"спасиба", "ru_RU", u"спасибо"},
  };
  for (const auto& c : cases) {
    auto correction = checker().correction(c.word, c.language);
    // Ends the test on an empty answer, because the next line reads the value.
    ASSERT_TRUE(correction.has_value()) << c.language;
    EXPECT_EQ(*correction, c.expected) << c.language;
    // Whatever the ranking, the answer is always one the repair accepts as one edit.
    EXPECT_TRUE(SpellingRepair::isSingleEdit(c.word, *correction));
    // An empty answer from the indexed checker fails here too, as it equals no word.
    EXPECT_EQ(indexed().correction(c.word, c.language), c.expected) << c.language;
  }
}

TEST_F(SystemDictionaries, TheIndexKnowsInflectedForms) {
  // Forms made by affixes, which no stem shows as such; a miss would lose corrections.
  for (std::u16string word : {u"walked", u"running", u"unhappy", u"friends", u"reopened",
                              u"книгами", u"красивого", u"работает", u"Москвой"}) {
    // The Cyrillic block starts at U+0400, so the first letter tells the language.
    const std::string language = word[0] < 0x400 ? "en_US" : "ru_RU";
    std::u16string misspelt = word;
    // "walked" becomes "wallked". Each word needs at least three letters for index 2 to exist.
    misspelt.insert(misspelt.begin() + 2, misspelt[2]);  // one letter typed twice
    EXPECT_EQ(indexed().correction(misspelt, language), word);
  }
}

TEST_F(SystemDictionaries, NoCorrectionForKnownOrHopelessWords) {
  EXPECT_FALSE(checker().correction(u"hello", "en_US").has_value());
  EXPECT_FALSE(checker().correction(u"xqzvwk", "en_US").has_value());
  EXPECT_FALSE(checker().correction(u"привет", "ru_RU").has_value());
}

TEST_F(SystemDictionaries, MissingLanguageIsNeutral) {
  EXPECT_FALSE(checker().isCorrectlySpelled(u"hello", "xx_XX"));
  EXPECT_FALSE(checker().correction(u"helo", "xx_XX").has_value());
  EXPECT_FALSE(checker().isCorrectlySpelled(u"hello", ""));
  // Joined to the system folder, this path would lead to the real en_US files; as a language name
  // it must still be unknown.
  EXPECT_FALSE(checker().isCorrectlySpelled(u"hello", "../hunspell/en_US"));
}

TEST_F(SystemDictionaries, InvalidInputIsNeutral) {
  // A high surrogate followed by "o" instead of its low half, so the text is not valid UTF-16.
  const std::u16string loneSurrogate = {u'h', u'e', char16_t(0xD800), u'o'};
  EXPECT_FALSE(checker().isCorrectlySpelled(u"", "en_US"));
  EXPECT_FALSE(checker().correction(u"", "en_US").has_value());
  EXPECT_FALSE(checker().isCorrectlySpelled(loneSurrogate, "en_US"));
  EXPECT_FALSE(checker().correction(loneSurrogate, "en_US").has_value());
  EXPECT_FALSE(checker().isCorrectlySpelled(std::u16string(500, u'a'), "en_US"));
  EXPECT_FALSE(checker().correction(std::u16string(500, u'a'), "en_US").has_value());
  // Each half is a word, but the text as a whole must not pass as one.
  EXPECT_FALSE(checker().isCorrectlySpelled(u"hello world", "en_US"));
}

TEST_F(SystemDictionaries, SafeFromManyThreads) {
  std::vector<std::thread> threads;
  // The threads only count, and the verdict is given once they have been joined. Four threads of
  // 50 rounds with two questions each make 400 answers from one shared checker.
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) {
        if (!checker().isCorrectlySpelled(u"привет", "ru_RU")) ++failures;
        if (checker().correction(u"helo", "en_US") != u"hello") ++failures;
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
}

// A private dictionary in the user's data folder, in KOI8-R to exercise the conversion.
class UserDictionary : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* home = std::getenv("HOME");  // the test harness points it into the build tree
    ASSERT_NE(home, nullptr);
    // One folder per process: ctest runs these tests side by side, and one test's
    // clean-up must not remove the dictionaries another is reading.
    const fs::path dataHome = fs::path(home) / ("xdg-data-for-spell-" + std::to_string(::getpid()));
    // The tests make their checkers after this, in their own bodies, so the variable is in place
    // by then.
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
    folder_ = dataHome / "hunspell";
    fs::create_directories(folder_);
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before a checker reads them.
    std::ofstream(folder_ / "xx_KO.aff", std::ios::binary)
        << "SET KOI8-R\nTRY \xCF\xC1\xC5\xC9\xCB\xCD\xCC\xD4\xD7\n";
    // кот, молоко, Москва
    std::ofstream(folder_ / "xx_KO.dic", std::ios::binary)
        << "3\n\xCB\xCF\xD4\n\xCD\xCF\xCC\xCF\xCB\xCF\n\xED\xCF\xD3\xCB\xD7\xC1\n";
    // An .aff without its .dic is not a dictionary.
    std::ofstream(folder_ / "xx_HALF.aff") << "SET UTF-8\n";
  }
  void TearDown() override {
    // Works from the stored path and not from the variable, which a test may have changed in the
    // meantime. The parent of folder_ is the folder made for this process.
    fs::remove_all(folder_.parent_path());
    unsetenv("XDG_DATA_HOME");
  }
  fs::path folder_;
};

TEST_F(UserDictionary, FoundAfterTheSystemOnes) {
  HunspellSpellChecker checker;
  EXPECT_EQ(HunspellSpellChecker::standardFolders().back(), folder_);
  auto languages = checker.availableLanguages();
  ASSERT_TRUE(contains(languages, "xx_KO"));
  EXPECT_FALSE(contains(languages, "xx_HALF"));
  EXPECT_TRUE(contains(languages, "en_US"));
  // The user's folder comes last among the standard ones, and its dictionary must end the list in
  // the same way.
  EXPECT_EQ(languages.back(), "xx_KO");
}

TEST_F(UserDictionary, DefaultDataFolderWithoutOrWithARelativeSetting) {
  const fs::path expected = fs::path(std::getenv("HOME")) / ".local" / "share" / "hunspell";
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(HunspellSpellChecker::standardFolders().back(), expected);
  setenv("XDG_DATA_HOME", "relative/data", 1);  // not absolute: ignored, as the XDG rules say
  EXPECT_EQ(HunspellSpellChecker::standardFolders().back(), expected);
  EXPECT_EQ(HunspellSpellChecker::standardFolders().front(), "/usr/share/hunspell");
}

TEST_F(UserDictionary, ConvertsFromTheDictionaryEncoding) {
  HunspellSpellChecker checker;
  EXPECT_TRUE(checker.isCorrectlySpelled(u"кот", "xx_KO"));
  EXPECT_TRUE(checker.isCorrectlySpelled(u"Москва", "xx_KO"));
  EXPECT_FALSE(checker.isCorrectlySpelled(u"москва", "xx_KO"));
  EXPECT_FALSE(checker.isCorrectlySpelled(u"кит", "xx_KO"));
  // Not representable in KOI8-R: simply unknown.
  EXPECT_FALSE(checker.isCorrectlySpelled(u"кот\u0456", "xx_KO"));
  EXPECT_EQ(checker.correction(u"молоко", "xx_KO"), std::nullopt);
  EXPECT_EQ(checker.correction(u"малоко", "xx_KO"), u"молоко");
  // The second and third letters are swapped back while the capital keeps its place.
  EXPECT_EQ(checker.correction(u"Кто", "xx_KO"), u"Кот");
}

TEST_F(UserDictionary, PreloadThenUse) {
  HunspellSpellChecker checker;
  // "nope" names no dictionary and must not disturb the other two. Nothing waits for the preload
  // here, so the checks below may come while it is still running.
  checker.preload({"xx_KO", "en_US", "nope"});
  for (int i = 0; i < 100; ++i) checker.prepare({"xx_KO", "en_US"});  // later asks are free
  EXPECT_TRUE(checker.isCorrectlySpelled(u"кот", "xx_KO"));
  EXPECT_TRUE(checker.isCorrectlySpelled(u"hello", "en_US"));
}

}  // namespace
}  // namespace kavrin::linux_desktop
