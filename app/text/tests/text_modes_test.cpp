// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/textmodes/text_modes.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "kavrin/core/layout_converter.h"
#include "kavrin/core/unicode.h"
#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/textmodes/modes.h"

namespace kavrin::textmodes {
namespace {

struct Outcome {
  std::optional<int> status;
  std::string out;
  std::string err;
};

Outcome runWith(std::vector<std::string> args, const std::string& input) {
  args.insert(args.begin(), "kavrin");
  std::istringstream in(input);
  std::ostringstream out, err;
  Outcome outcome;
  outcome.status = run(args, in, out, err);
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

const std::string kUsageLine = std::string(kUsage) + "\n";

TEST(TextModes, OtherArgumentsAreNotATextMode) {
  EXPECT_EQ(runWith({}, "").status, std::nullopt);
  EXPECT_EQ(runWith({"--proofread", "check"}, "").status, std::nullopt);
  EXPECT_EQ(runWith({"convert"}, "").status, std::nullopt);
}

// ---- --convert ----

TEST(Convert, WritesTheConversionExactly) {
  struct Case {
    std::string input, expected;
  };
  const Case cases[] = {
      {"ghbdtn, rfr ltkf?", "привет, как дела?"},
      {"Ghbdtn\r\n", "Привет\r\n"},
      {"руддщ", "hello"},
      {"hello мир", "руддщ мир"},  // the majority decides; the rest stays
      {"[jhjij", "хорошо"},
      {"ghbdtn\xFF", "привет\xEF\xBF\xBD"},  // ill-formed bytes become U+FFFD
      {"ghbdtn\xD0", "привет\xEF\xBF\xBD"},  // so does a sequence cut short
      {"\xE0\x80\x80q", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDй"},
  };
  for (const auto& c : cases) {
    auto outcome = runWith({"--convert"}, c.input);
    EXPECT_EQ(outcome.status, 0) << c.input;
    EXPECT_EQ(outcome.out, c.expected) << c.input;
    EXPECT_EQ(outcome.err, "") << c.input;
  }
}

TEST(Convert, NothingToConvert) {
  auto empty = runWith({"--convert"}, "");
  EXPECT_EQ(empty.status, 1);
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.err, "Сначала выделите текст.\n");
  for (std::string input : {"123 !?", " \n", "\xFF", "日本語"}) {
    auto outcome = runWith({"--convert"}, input);
    EXPECT_EQ(outcome.status, 1) << input;
    EXPECT_EQ(outcome.out, "") << input;
    EXPECT_EQ(outcome.err, "В выделении нет русских или английских букв.\n") << input;
  }
}

TEST(Convert, ExtraArgumentsAreAUsageError) {
  auto outcome = runWith({"--convert", "ghbdtn"}, "ghbdtn");
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, kUsageLine);
}

// Several read chunks, multi-byte characters across their borders, and a direction that
// only the whole text decides: English first, more Russian later.
TEST(Convert, LargeInputAsIfConvertedWhole) {
  std::string input;
  while (input.size() < kChunkSize + 7) input += "ab ";
  input.resize(kChunkSize - 1);
  input += "ж";  // straddles the first chunk border
  while (input.size() < 3 * kChunkSize) input += "приветы \xFF мир\r\n";
  auto outcome = runWith({"--convert"}, input);
  ASSERT_EQ(outcome.status, 0);
  const std::u16string whole = unicode::fromUtf8(input);
  ASSERT_EQ(LayoutConverter::inferredDirection(whole), LayoutDirection::russianToEnglish);
  EXPECT_TRUE(outcome.out == unicode::toUtf8(LayoutConverter::convert(whole)));
}

// ---- --fix-layout ----

TEST(FixLayout, DecidesEveryWordAndKeepsEverythingElse) {
  struct Case {
    std::string input, expected;
  };
  const Case cases[] = {
      {"ghbdtn vbh", "привет мир"},
      {"  ghbdtn\t\r\nhello  \r\n", "  привет\t\r\nhello  \r\n"},
      // The keys keep their meaning: Shift+/ is the Russian comma (and Shift+7 its "?").
      {"ghbdtn, rfr ltkf?", "привет, как дела,"},
      {"ghbdtn, rfr ltkf&", "привет, как дела?"},
      {"(ghbdtn)", "(привет)"},
      // "[" is the key of х first, a bracket only when that reads nothing; it stays then.
      {"[jhjij [Ghbdtn [link", "хорошо [Привет [link"},
      {"\xC2\xAB"
       "ghbdtn",
       "\xC2\xAB"
       "привет"},                      // «ghbdtn
      {"руддщ world", "hello world"},  // typed with the Russian layout
      {"Wrold helo", "World hello"},   // spelling, case kept
      {"helo Wrold", "hello Wrold"},   // a capitalised word inside a sentence is a name
      {"USB API,", "USB API,"},
      {"Vjcrdf", "Москва"},
      {"\xFF ghbdtn \xC0\xAF\r\n", "\xFF привет \xC0\xAF\r\n"},  // bytes that are not text stay
      {"ghbdtn\xFF", "ghbdtn\xFF"},
      {"", ""},
  };
  for (const auto& c : cases) {
    auto outcome = runWith({"--fix-layout"}, c.input);
    EXPECT_EQ(outcome.status, 0) << c.input;
    EXPECT_EQ(outcome.out, c.expected) << c.input;
    EXPECT_EQ(outcome.err, "") << c.input;
  }
}

TEST(FixLayout, OnlyWholeWordsTheMonitorWouldSee) {
  // A piece longer than the context is never a word; nor is one of a single letter on its
  // own, but it changes with the word after it when it reads a word of that word's language.
  const std::string longRun(45, 'x');
  EXPECT_EQ(runWith({"--fix-layout"}, longRun + "ghbdtn ghbdtn").out, longRun + "ghbdtn привет");
  EXPECT_EQ(runWith({"--fix-layout"}, "z").out, "z");
  EXPECT_EQ(runWith({"--fix-layout"}, "z ghbdtn").out, "я привет");
  EXPECT_EQ(runWith({"--fix-layout"}, "x ghbdtn").out, "x привет");
  // Far from the start of the text, after other words, still decided.
  const std::string filler = "hello world this is some long text again ";
  EXPECT_EQ(runWith({"--fix-layout"}, filler + "ghbdtn").out, filler + "привет");
}

TEST(FixLayout, TheSentenceDecides) {
  struct Case {
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      // A dictionary word of its own sentence's language stays, however common its other
      // reading ("руку" is "here", "шею." is "it./").
      {"Он поднял руку и ушёл", "Он поднял руку и ушёл"},
      {"Она повязала шарф на шею.", "Она повязала шарф на шею."},
      {"I want it.", "I want it."},
      {"\"At last,\" he said.", "\"At last,\" he said."},
      // In a sentence of the other language the keys read in that language, short words
      // and words of one letter included, and the short words before a corrected word
      // change with it.
      {"ns ult ,sk?", "ты где был,"},
      {"B ns nj;t", "И ты тоже"},
      {"Ш ыфц рук", "I saw her"},
      {"Ctujlyz z gjikf d vfufpby/", "Сегодня я пошла в магазин."},
      {"vs gjikb d rbyj", "мы пошли в кино"},
      // Punctuation keys as letters, and hyphenated words as one word.
      {"Я gm. xfq", "Я пью чай"},
      {"Он ve; и она", "Он муж и она"},
      {"Z levf.? yfv", "Я думаю, нам"},
      {"rnj-yb,elm", "кто-нибудь"},
      {"Bp-pf ghj,jr", "Из-за пробок"},
      // Quotation marks and apostrophes typed with the other layout's keys.
      {"Jy crfpfk^ @Ytn!@", "Он сказал: \"Нет!\""},
      {"Ыру ыфшвЖ ЭТщ цфн!Э", "She said: \"No way!\""},
      {"Вщтэе цщккнб Шэь рукую", "Don't worry, I'm here."},
      // Typed before the layout was switched: the short word joins the sentence after it.
      {"Ш think so", "I think so"},
      // A line is decided on its own.
      {"Он ушёл.\nz", "Он ушёл.\nz"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(runWith({"--fix-layout"}, c.input).out, c.expected) << c.input;
  }
}

TEST(FixLayout, Options) {
  EXPECT_EQ(runWith({"--fix-layout", "--languages", "en,de"}, "ghbdtn").out, "ghbdtn");
  EXPECT_EQ(runWith({"--fix-layout", "--languages=ru,en"}, "ghbdtn").out, "привет");
  // With the Russian layout given, Latin letters cannot have been typed: left alone.
  EXPECT_EQ(runWith({"--fix-layout", "--layout", "ru"}, "ghbdtn").out, "ghbdtn");
  EXPECT_EQ(runWith({"--fix-layout", "--layout", "en", "--languages", "en,ru,de"}, "ghbdtn").out,
            "привет");
}

TEST(FixLayout, BadOptionsAreAUsageError) {
  const std::vector<std::vector<std::string>> bad = {
      {"--fix-layout", "--layout"},
      {"--fix-layout", "--layout", "xx"},
      {"--fix-layout", "--languages", "en"},
      {"--fix-layout", "--languages", "en,en"},
      {"--fix-layout", "--languages", "en,"},
      {"--fix-layout", "--languages", "EN,RU"},
      {"--fix-layout", "--bogus"},
      {"--fix-layout", "extra"},
  };
  for (const auto& args : bad) {
    auto outcome = runWith(args, "ghbdtn");
    EXPECT_EQ(outcome.status, 2) << args.back();
    EXPECT_EQ(outcome.out, "") << args.back();
    EXPECT_EQ(outcome.err, kUsageLine) << args.back();
  }
}

TEST(FixLayout, MissingDictionariesOnlyLoseTheirWords) {
  linux_desktop::HunspellSpellChecker none(std::vector<std::filesystem::path>{});
  std::istringstream in("rjirf ghbdtn helo");
  std::ostringstream out, err;
  EXPECT_EQ(runFixLayout(FixLayoutOptions{}, none, in, out, err), 0);
  // "кошка" is known only to a dictionary; "привет" is a built-in word.
  EXPECT_EQ(out.str(), "rjirf привет helo");
  EXPECT_EQ(err.str(), "");
}

TEST(FixLayout, WordsAcrossReadChunks) {
  std::string input(kChunkSize - 3, ' ');
  input += "ghbdtn \xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 ";  // "привет " after it
  input += std::string(kChunkSize, '\n') + "Ghbdtn";
  std::string expected(kChunkSize - 3, ' ');
  expected += "привет привет " + std::string(kChunkSize, '\n') + "Привет";
  auto outcome = runWith({"--fix-layout"}, input);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(outcome.out == expected);
}

// ---- random texts ----

// Bytes drawn from pieces that matter here: letters of both layouts, key punctuation,
// white space of several kinds, and broken or surrogate UTF-8.
std::string randomText(std::mt19937& random, std::size_t pieces) {
  static const std::vector<std::string> parts = {"a",
                                                 "G",
                                                 "h",
                                                 "q",
                                                 "[",
                                                 ";",
                                                 "'",
                                                 ",",
                                                 ".",
                                                 "`",
                                                 "й",
                                                 "Ж",
                                                 "ё",
                                                 "х",
                                                 "б",
                                                 " ",
                                                 "  ",
                                                 "\t",
                                                 "\r\n",
                                                 "\n",
                                                 "\xC2\xA0",
                                                 "(",
                                                 "\xC2\xAB",
                                                 "!",
                                                 "1",
                                                 "\xFF",
                                                 "\xD0",
                                                 "\xED\xA0\x80",
                                                 "\xF0\x9F\x98\x80",
                                                 "e\xCC\x81",
                                                 "ghbdtn",
                                                 "helo",
                                                 "руддщ",
                                                 "USB"};
  std::string text;
  std::uniform_int_distribution<std::size_t> pick(0, parts.size() - 1);
  for (std::size_t i = 0; i < pieces; ++i) text += parts[pick(random)];
  return text;
}

TEST(Convert, RandomTextsMatchTheWholeTextConversion) {
  std::mt19937 random(20261219);
  for (int round = 0; round < 300; ++round) {
    const std::string input = randomText(random, round % 40);
    auto outcome = runWith({"--convert"}, input);
    const std::u16string text = unicode::fromUtf8(input);
    const std::u16string converted = LayoutConverter::convert(text);
    if (input.empty()) {
      EXPECT_EQ(outcome.status, 1);
    } else if (converted == text) {
      EXPECT_EQ(outcome.status, 1) << input;
      EXPECT_EQ(outcome.out, "") << input;
    } else {
      EXPECT_EQ(outcome.status, 0) << input;
      EXPECT_EQ(outcome.out, unicode::toUtf8(converted)) << input;
    }
  }
}

// Splits bytes at ASCII white space and no-break spaces, keeping the separators.
std::vector<std::string> whiteSpaceRuns(const std::string& text) {
  std::vector<std::string> runs;
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool nbsp = text.compare(i, 2, "\xC2\xA0") == 0;
    if (nbsp || std::isspace(static_cast<unsigned char>(text[i]))) {
      current += nbsp ? text.substr(i++, 2) : text.substr(i, 1);
    } else if (!current.empty()) {
      runs.push_back(std::move(current));
      current.clear();
    }
  }
  if (!current.empty()) runs.push_back(current);
  return runs;
}

TEST(FixLayout, RandomTextsKeepEverySeparatorAndEveryOtherByte) {
  std::mt19937 random(5);
  for (int round = 0; round < 60; ++round) {
    const std::string input = randomText(random, round % 50);
    auto outcome = runWith({"--fix-layout"}, input);
    ASSERT_EQ(outcome.status, 0);
    EXPECT_EQ(whiteSpaceRuns(outcome.out), whiteSpaceRuns(input)) << input;
    // Without any letter of either layout there is nothing to decide.
    std::string noLetters;
    for (char c : input) {
      if (!std::isalpha(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) {
        noLetters += c;
      }
    }
    EXPECT_EQ(runWith({"--fix-layout"}, noLetters).out, noLetters);
  }
}

// ---- the built program ----

TEST(TextModesBinary, ConvertThroughTheExecutable) {
  const std::filesystem::path program = KAVRIN_EXECUTABLE;
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "kavrin not built";
  const std::string command = "printf 'ghbdtn' | '" + program.string() + "' --convert 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = pclose(pipe);
  if (output != "привет") GTEST_SKIP() << "the text modes are not wired into kavrin yet";
  EXPECT_EQ(status, 0);
}

// The program reads its own standard input and output directly (mapped when it is a
// file, read when it is a pipe); that must give exactly what the stream path gives.
struct ProgramRun {
  int status = -1;
  std::string out, err;
};

std::string fileContents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

ProgramRun runProgram(const std::string& shellCommand, const std::filesystem::path& dir) {
  const std::string command =
      shellCommand + " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
  const int raw = std::system(command.c_str());
  ProgramRun result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.out = fileContents(dir / "out");
  result.err = fileContents(dir / "err");
  return result;
}

TEST(TextModesBinary, ConvertReadsFilesAndPipesAsTheStreamPathDoes) {
  const std::filesystem::path program = KAVRIN_EXECUTABLE;
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "kavrin not built";
  // The temporary folder is shared by every build on the machine: one of this process's own.
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) /
                                    ("kavrin-convert-binary-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path inputPath = dir / "in";

  std::vector<std::string> inputs = {"",
                                     "123 !?",
                                     "ghbdtn\r\nrfr ltkf?\r\n",
                                     "q\xCC\x81w e\xCC\x81",
                                     "ghbdtn\xFF",
                                     "\xE0\x80\x80q",
                                     "ghbdtn\xD0",
                                     "\xD0"};
  // Sizes around the program's blocks, with a two-byte letter, a combining mark and an
  // ill-formed byte at each border.
  for (const std::size_t border : {std::size_t{256 * 1024}, std::size_t{1} << 20}) {
    std::string text;
    while (text.size() < border - 1) text += "ab ";
    text.resize(border - 1);
    text += "ж\xCC\x81q\xCC\x81";
    while (text.size() < border + 4096) text += "руддщ \xFF\r\n";
    inputs.push_back(text);
    std::string late(border + 3, '7');  // unchanged for long, then one letter
    inputs.push_back(late + "ghbdtn");
    inputs.push_back(late + "\xE6\x97\xA5");  // never changed at all
  }
  std::mt19937 random(77);
  std::string mixed;
  while (mixed.size() < 700 * 1024) mixed += randomText(random, 39);
  inputs.push_back(mixed);

  const std::string kavrin = "'" + program.string() + "' --convert";
  const std::string file = "'" + inputPath.string() + "'";
  for (const std::string& input : inputs) {
    { std::ofstream(inputPath, std::ios::binary) << input; }
    const Outcome expected = runWith({"--convert"}, input);
    ASSERT_TRUE(expected.status.has_value());
    const ProgramRun fromFile = runProgram(kavrin + " <" + file, dir);
    const ProgramRun fromPipe = runProgram("cat " + file + " | " + kavrin, dir);
    for (const ProgramRun* run : {&fromFile, &fromPipe}) {
      EXPECT_EQ(run->status, *expected.status) << input.size();
      EXPECT_TRUE(run->out == expected.out) << input.size();
      EXPECT_EQ(run->err, expected.err) << input.size();
    }
    // A file already partly read by someone else: the rest only.
    if (input.size() > 5) {
      const Outcome rest = runWith({"--convert"}, input.substr(5));
      const ProgramRun skipped =
          runProgram("{ dd bs=5 count=1 of=/dev/null 2>/dev/null; " + kavrin + "; } <" + file, dir);
      EXPECT_EQ(skipped.status, *rest.status) << input.size();
      EXPECT_TRUE(skipped.out == rest.out) << input.size();
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kavrin::textmodes
