// SPDX-License-Identifier: GPL-3.0-or-later
// How often the word decision is right on real running text (bench/corpus/*.txt): every
// word of the corpus is typed as a person would type it and decided exactly as the typing
// monitor decides it (the same WordDecision, real Hunspell dictionaries, the text before
// the word as context), in three ways:
//
//   kept   typed in the right layout: must come back exactly as typed;
//   fixed  typed in the other layout (the keys of the word, Shift carried, so "Б" comes
//          out as "<"): must come back as the word meant, case and punctuation included;
//   typos  a word of four letters or more with one keystroke slip (a neighbouring key, two
//          letters swapped, one doubled, one dropped), in the right layout: must come back
//          as the word meant.
//
// Then, on sentences of everyday writing (bench/sentences/en.txt and ru.txt, written for
// this and never used to tune the decision), each line decided through `kavrin
// --fix-layout` as a whole (every word with the text already decided before it):
//
//   in sentences   a sentence typed right: every word must stay;
//   whole          a sentence typed entirely in the other layout (the keys as pressed,
//                  Shift and punctuation kept): every word must come back;
//   switched       a sentence typed right, then one of the other language whose first
//                  1-3 words were typed before the layout was switched: those words must
//                  come back, every other word must stay.
//
// Usage: accuracy_bench [CORPUS_DIR] [--languages en,ru,...] [--examples N]
//                       [--sentences DIR] [--sentences-only]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kavrin/core/keyboard_word_edit.h"
#include "kavrin/core/language_detector.h"
#include "kavrin/core/unicode.h"
#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/linux/word_frequency.h"
#include "kavrin/monitor/word_decision.h"
#include "kavrin/textmodes/modes.h"

#ifndef KAVRIN_SENTENCES_DIR
#define KAVRIN_SENTENCES_DIR "bench/sentences"
#endif
#ifndef KAVRIN_CORPUS_DIR
#define KAVRIN_CORPUS_DIR "bench/corpus"
#endif

namespace {

using kavrin::KeyboardLanguage;
using kavrin::LanguageDetector;
using kavrin::PhysicalKeyPress;
namespace unicode = kavrin::unicode;

// The punctuation of the Russian layout that the engine's key maps leave out: the full
// stop and comma share the key that is "/" in the US layout. Keys by evdev code.
struct Key {
  std::uint16_t code;
  bool shift;
};

std::optional<Key> russianPunctuation(char16_t c) {
  switch (c) {
    case u'.':
      return Key{53, false};
    case u',':
      return Key{53, true};
    case u'!':
      return Key{2, true};
    case u'(':
      return Key{10, true};
    case u')':
      return Key{11, true};
    default:
      return std::nullopt;
  }
}

// What a key gives in a layout, with Shift.
std::optional<char16_t> typedCharacter(Key key, KeyboardLanguage layout) {
  const LanguageDetector detector;
  if (layout == KeyboardLanguage::russian) {
    if (key.code == 53) return key.shift ? u',' : u'.';
    if (key.code == 2 && key.shift) return u'!';
    if (key.code == 10 && key.shift) return u'(';
    if (key.code == 11 && key.shift) return u')';
    if (key.code == 53 && key.shift) return u',';
  } else {
    if (key.code == 2 && key.shift) return u'!';
    if (key.code == 10 && key.shift) return u'(';
    if (key.code == 11 && key.shift) return u')';
    if (key.shift) {
      for (const auto& [c, code] : LanguageDetector::shiftedEnglishKeys())
        if (code == key.code) return c;
    }
  }
  auto c = detector.character(key.code, layout);
  if (!c) return std::nullopt;
  if (key.shift) {
    const std::u16string upper = unicode::toUpper(std::u16string(1, *c));
    if (upper.size() != 1) return std::nullopt;
    return upper[0];
  }
  return c;
}

// The keys of `text` in `layout`; none when a character has no key there.
std::optional<std::vector<Key>> keysOf(std::u16string_view text, KeyboardLanguage layout) {
  std::vector<Key> keys;
  const LanguageDetector detector;
  for (char16_t c : text) {
    if (layout == KeyboardLanguage::russian) {
      if (auto k = russianPunctuation(c)) {
        keys.push_back(*k);
        continue;
      }
    } else if (c == u'!' || c == u'(' || c == u')') {
      keys.push_back(Key{static_cast<std::uint16_t>(c == u'!' ? 2 : c == u'(' ? 10 : 11), true});
      continue;
    }
    auto presses = detector.physicalPresses(std::u16string_view(&c, 1), layout);
    if (!presses || presses->size() != 1) return std::nullopt;
    keys.push_back(Key{(*presses)[0].keyCode, (*presses)[0].uppercase});
  }
  return keys;
}

std::optional<std::u16string> typedIn(std::u16string_view text, KeyboardLanguage meant,
                                      KeyboardLanguage layout) {
  auto keys = keysOf(text, meant);
  if (!keys) return std::nullopt;
  std::u16string out;
  for (Key k : *keys) {
    auto c = typedCharacter(k, layout);
    if (!c) return std::nullopt;
    out.push_back(*c);
  }
  return out;
}

// ---------------------------------------------------------------- words of the corpus

const std::u16string& alphabet(KeyboardLanguage language) {
  static const std::map<KeyboardLanguage, std::u16string> a = {
      {KeyboardLanguage::english, u"abcdefghijklmnopqrstuvwxyz"},
      {KeyboardLanguage::russian, u"абвгдеёжзийклмнопрстуфхцчшщъыьэюя"},
      {KeyboardLanguage::german, u"abcdefghijklmnopqrstuvwxyzäöüß"},
      {KeyboardLanguage::spanish, u"abcdefghijklmnopqrstuvwxyzñáéíóúü"},
      {KeyboardLanguage::french, u"abcdefghijklmnopqrstuvwxyzàâæçéèêëîïôœùûüÿ"},
  };
  return a.at(language);
}

// A token of running text that is one word of the language: opening marks, letters of
// its alphabet, at most three closing punctuation marks.
struct Token {
  std::size_t offset;   // in the line
  std::u16string text;  // the whole token
  std::size_t lead;     // opening marks
  std::size_t trail;    // closing marks
};

std::vector<Token> wordsOf(const std::u16string& line, KeyboardLanguage language) {
  static const std::u16string opening = u"([\u00AB\u201C\"";
  static const std::u16string closing = u"!?,.:;)]\u00BB\u201D\"";
  const std::u16string& letters = alphabet(language);
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && unicode::isWhiteSpace(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !unicode::isWhiteSpace(line[i])) ++i;
    if (i == start) break;
    std::u16string token = line.substr(start, i - start);
    std::size_t lead = 0, trail = 0;
    while (lead < token.size() && opening.find(token[lead]) != std::u16string::npos) ++lead;
    while (trail < token.size() - lead &&
           closing.find(token[token.size() - 1 - trail]) != std::u16string::npos)
      ++trail;
    const std::size_t core = token.size() - lead - trail;
    if (core < 2 || core > 32 || trail > 3) continue;
    bool ok = true;
    for (std::size_t k = lead; k < lead + core && ok; ++k)
      ok = letters.find(unicode::toLower(token.substr(k, 1))[0]) != std::u16string::npos;
    if (ok) out.push_back({start, std::move(token), lead, trail});
  }
  return out;
}

// ---------------------------------------------------------------- typos

const std::vector<std::u16string>& rows(KeyboardLanguage language) {
  static const std::vector<std::u16string> latin = {u"qwertyuiop", u"asdfghjkl", u"zxcvbnm"};
  static const std::vector<std::u16string> cyrillic = {u"йцукенгшщзхъ", u"фывапролджэ",
                                                       u"ячсмитьбю"};
  return language == KeyboardLanguage::russian ? cyrillic : latin;
}

std::vector<char16_t> neighbours(char16_t c, KeyboardLanguage language) {
  const auto& r = rows(language);
  std::vector<char16_t> out;
  for (std::size_t row = 0; row < r.size(); ++row) {
    const auto col = r[row].find(c);
    if (col == std::u16string::npos) continue;
    if (col > 0) out.push_back(r[row][col - 1]);
    if (col + 1 < r[row].size()) out.push_back(r[row][col + 1]);
  }
  return out;
}

enum class Slip { neighbour, swap, doubled, dropped };
const char* slipName(Slip s) {
  switch (s) {
    case Slip::neighbour:
      return "neighbour";
    case Slip::swap:
      return "swap";
    case Slip::doubled:
      return "doubled";
    case Slip::dropped:
      return "dropped";
  }
  return "";
}

// One slip in the letters [from, to) of `word`; none when that slip cannot be made.
std::optional<std::u16string> withSlip(const std::u16string& word, std::size_t from, std::size_t to,
                                       Slip slip, KeyboardLanguage language, std::mt19937& rng) {
  const std::size_t n = to - from;
  std::uniform_int_distribution<std::size_t> pick(0, n - 1);
  std::u16string out = word;
  const std::size_t p = from + pick(rng);
  switch (slip) {
    case Slip::neighbour: {
      const char16_t lower = unicode::toLower(word.substr(p, 1))[0];
      auto near = neighbours(lower, language);
      if (near.empty()) return std::nullopt;
      std::uniform_int_distribution<std::size_t> which(0, near.size() - 1);
      char16_t c = near[which(rng)];
      if (lower != word[p]) c = unicode::toUpper(std::u16string(1, c))[0];
      out[p] = c;
      break;
    }
    case Slip::swap: {
      const std::size_t q = p + 1 < to ? p : p - 1;
      if (out[q] == out[q + 1]) return std::nullopt;
      std::swap(out[q], out[q + 1]);
      if (q == from && unicode::isUppercase(word[from])) {  // the capital stays first
        out[q] = unicode::toUpper(std::u16string(1, out[q]))[0];
        out[q + 1] = unicode::toLower(std::u16string(1, out[q + 1]))[0];
      }
      break;
    }
    case Slip::doubled:
      out.insert(p + 1, 1, unicode::toLower(word.substr(p, 1))[0]);
      break;
    case Slip::dropped:
      if (p == from) return std::nullopt;  // keeps the capital where it was
      out.erase(p, 1);
      break;
  }
  return out;
}

// ---------------------------------------------------------------- the decision

struct Tally {
  std::size_t total = 0, right = 0;
  std::vector<std::string> misses;
  void add(bool ok, const std::string& example, std::size_t keep) {
    ++total;
    if (ok)
      ++right;
    else if (misses.size() < keep)
      misses.push_back(example);
  }
  double percent() const { return total ? 100.0 * static_cast<double>(right) / total : 0; }
};

class Typist {
 public:
  explicit Typist(kavrin::WordDecision& decision) : decision_(decision) {}

  // The token as the monitor leaves it: `typed` ends the text `before` (the line so far).
  std::u16string decide(const std::u16string& before, const std::u16string& typed,
                        KeyboardLanguage current, const kavrin::LanguageSet& languages) {
    constexpr std::size_t kLimit = static_cast<std::size_t>(kavrin::KeyboardWordEdit::contextLimit);
    std::u16string context = before + typed;
    const bool atStart = context.size() <= kLimit;
    if (!atStart) context.erase(0, context.size() - kLimit);
    auto word = kavrin::KeyboardWordEdit::precedingWord(context, atStart, current);
    if (!word) return typed;
    auto resolution = decision_.resolve(
        *word, current, languages, {},
        std::u16string_view(context).substr(0, context.size() - word->size()), atStart);
    if (!resolution) return typed;
    const std::u16string text = decision_.replacement(
        *resolution, {},
        std::u16string_view(context).substr(0, context.size() - resolution->original.size()),
        atStart);
    if (text == resolution->original) return typed;
    return typed.substr(0, typed.size() - resolution->original.size()) + text;
  }

 private:
  kavrin::WordDecision& decision_;
};

// Resident memory of this process, kB (VmRSS).
long residentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

std::string utf8(const std::u16string& s) {
  return unicode::toUtf8(s);
}

// ---------------------------------------------------------------- sentences

std::vector<std::u16string> readSentences(const std::string& path) {
  std::vector<std::u16string> out;
  std::ifstream in(path);
  std::string raw;
  while (std::getline(in, raw))
    if (!raw.empty() && raw[0] != '#') out.push_back(unicode::fromUtf8(raw));
  return out;
}

std::vector<std::u16string> tokens(std::u16string_view line) {
  std::vector<std::u16string> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == u' ') ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != u' ') ++i;
    if (i > start) out.emplace_back(line.substr(start, i - start));
  }
  return out;
}

// A word as its keys read in the other layout. The hyphen key is the same in both; the
// Russian layout's marks on the digit row (Shift+7 "?", Shift+6 ":", Shift+4 ";", Shift+2
// the quotation mark) are the US layout's "&", "^", "$" and "@" there.
std::optional<std::u16string> wordTypedIn(const std::u16string& word, KeyboardLanguage meant,
                                          KeyboardLanguage layout) {
  static const std::map<char16_t, char16_t> russianDigitRow = {
      {u'?', u'&'}, {u':', u'^'}, {u';', u'$'}, {u'"', u'@'}, {u'\u2116', u'#'}};
  std::u16string out;
  for (char16_t c : word) {
    if (c == u'-') {
      out += c;
      continue;
    }
    if (meant == KeyboardLanguage::russian && layout == KeyboardLanguage::english) {
      if (auto it = russianDigitRow.find(c); it != russianDigitRow.end()) {
        out += it->second;
        continue;
      }
    }
    auto typed = typedIn(std::u16string(1, c), meant, layout);
    if (!typed) return std::nullopt;
    out += *typed;
  }
  return out;
}

// The line as `kavrin --fix-layout --languages en,ru` leaves it.
std::u16string fixLayout(kavrin::platform::SpellChecker& spell, const std::u16string& line) {
  kavrin::textmodes::FixLayoutOptions options;
  std::istringstream in(utf8(line));
  std::ostringstream out, err;
  kavrin::textmodes::runFixLayout(options, spell, in, out, err);
  return unicode::fromUtf8(out.str());
}

void sentenceMeasures(kavrin::platform::SpellChecker& spell, const std::string& dir,
                      std::size_t examples) {
  const std::vector<std::u16string> en = readSentences(dir + "/en.txt");
  const std::vector<std::u16string> ru = readSentences(dir + "/ru.txt");
  if (en.empty() || ru.empty()) {
    std::cerr << "accuracy_bench: no sentences in " << dir << "\n";
    return;
  }
  struct Side {
    const char* code;
    KeyboardLanguage language;
    const std::vector<std::u16string>* sentences;
  };
  const Side sides[] = {{"en", KeyboardLanguage::english, &en},
                        {"ru", KeyboardLanguage::russian, &ru}};
  std::printf("sentences (through --fix-layout --languages en,ru):\n");
  for (const Side& side : sides) {
    const Side& otherSide = side.language == KeyboardLanguage::english ? sides[1] : sides[0];
    const KeyboardLanguage other = otherSide.language;
    Tally kept, whole, switched, keptAround;
    for (std::size_t s = 0; s < side.sentences->size(); ++s) {
      const std::u16string& sentence = (*side.sentences)[s];
      const std::vector<std::u16string> meant = tokens(sentence);
      // typed right
      {
        const std::vector<std::u16string> got = tokens(fixLayout(spell, sentence));
        for (std::size_t i = 0; i < meant.size(); ++i) {
          const std::u16string g = i < got.size() ? got[i] : u"";
          kept.add(g == meant[i], utf8(meant[i]) + " -> " + utf8(g) + "   in: " + utf8(sentence),
                   examples);
        }
      }
      // typed in the other layout
      std::vector<std::u16string> wrong;
      bool typeable = true;
      for (const auto& t : meant) {
        auto w = wordTypedIn(t, side.language, other);
        if (!w) {
          typeable = false;
          break;
        }
        wrong.push_back(*w);
      }
      if (typeable) {
        std::u16string line;
        for (const auto& w : wrong) line += (line.empty() ? u"" : u" ") + w;
        const std::vector<std::u16string> got = tokens(fixLayout(spell, line));
        for (std::size_t i = 0; i < meant.size(); ++i) {
          const std::u16string g = i < got.size() ? got[i] : u"";
          whole.add(g == meant[i],
                    utf8(wrong[i]) + " -> " + utf8(g) + " (meant " + utf8(meant[i]) +
                        ")   in: " + utf8(line),
                    examples);
        }
        // a sentence of the other language typed right, then this one switched after
        // 1-3 words
        const auto& before = *otherSide.sentences;
        const std::u16string& first = before[(s * 7 + 3) % before.size()];
        const std::size_t k = std::min<std::size_t>(1 + s % 3, meant.size());
        std::u16string mixed = first;
        for (std::size_t i = 0; i < meant.size(); ++i)
          mixed += u" " + (i < k ? wrong[i] : meant[i]);
        const std::vector<std::u16string> firstWords = tokens(first);
        const std::vector<std::u16string> gotMixed = tokens(fixLayout(spell, mixed));
        for (std::size_t i = 0; i < firstWords.size() + meant.size(); ++i) {
          const std::u16string g = i < gotMixed.size() ? gotMixed[i] : u"";
          const bool mine = i >= firstWords.size();
          const std::u16string& m = mine ? meant[i - firstWords.size()] : firstWords[i];
          const std::string example = utf8(m) + " -> " + utf8(g) + "   in: " + utf8(mixed);
          if (mine && i - firstWords.size() < k)
            switched.add(g == m, example, examples);
          else
            keptAround.add(g == m, example, examples);
        }
      }
    }
    std::printf(
        "%s  in sentences kept %7.3f %% (%zu/%zu)   whole sentences restored %7.3f %% (%zu/%zu)\n"
        "    switched after 1-3 words: restored %7.3f %% (%zu/%zu), others kept %7.3f %% "
        "(%zu/%zu)\n",
        side.code, kept.percent(), kept.right, kept.total, whole.percent(), whole.right,
        whole.total, switched.percent(), switched.right, switched.total, keptAround.percent(),
        keptAround.right, keptAround.total);
    for (const auto& [name, tally] : {std::pair{"kept", &kept},
                                      {"whole", &whole},
                                      {"switched", &switched},
                                      {"others", &keptAround}}) {
      if (tally->misses.empty()) continue;
      std::printf("    %s misses:\n", name);
      for (const auto& m : tally->misses) std::printf("      %s\n", m.c_str());
    }
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string corpusDir = KAVRIN_CORPUS_DIR;
  std::string languageList = "en,ru,de,es,fr";
  std::size_t examples = 12;
  std::string sentencesDir = KAVRIN_SENTENCES_DIR;
  bool sentencesOnly = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--sentences") && i + 1 < argc)
      sentencesDir = argv[++i];
    else if (!std::strcmp(argv[i], "--sentences-only"))
      sentencesOnly = true;
    else if (!std::strcmp(argv[i], "--languages") && i + 1 < argc)
      languageList = argv[++i];
    else if (!std::strcmp(argv[i], "--examples") && i + 1 < argc)
      examples = std::stoul(argv[++i]);
    else
      corpusDir = argv[i];
  }

  // What the word-frequency tables cost, loaded before anything else.
  const long rssBefore = residentKilobytes();
  const auto* en = kavrin::linux_desktop::WordFrequency::forLanguage("en");
  const auto* ru = kavrin::linux_desktop::WordFrequency::forLanguage("ru");
  std::printf("word-frequency tables en+ru: %zu + %zu words, resident %+ld kB\n", en->size(),
              ru->size(), residentKilobytes() - rssBefore);
  // The decision reads the other languages' tables too (words quoted from their writing).
  for (const char* other : {"de", "es", "fr"})
    kavrin::linux_desktop::WordFrequency::forLanguage(other);
  std::printf("all five tables: resident %+ld kB\n", residentKilobytes() - rssBefore);

  kavrin::linux_desktop::HunspellSpellChecker spell;
  spell.preload({"en_US", "ru_RU", "de_DE", "es_ES", "fr"});
  spell.waitForPreload();
  kavrin::WordDecision decision(spell);
  Typist typist(decision);

  sentenceMeasures(spell, sentencesDir, examples);
  if (sentencesOnly) return 0;

  std::stringstream list(languageList);
  std::string code;
  bool anyRead = false;
  while (std::getline(list, code, ',')) {
    auto language = kavrin::keyboardLanguageFromRaw(code);
    if (!language) continue;
    // The other layout: Russian for every language but Russian, which pairs with English.
    const KeyboardLanguage other = *language == KeyboardLanguage::russian
                                       ? KeyboardLanguage::english
                                       : KeyboardLanguage::russian;
    const kavrin::LanguageSet languages = {*language, other};
    std::ifstream in(corpusDir + "/" + code + ".txt");
    if (!in) {
      std::cerr << "accuracy_bench: no corpus " << corpusDir << "/" << code << ".txt\n";
      continue;
    }
    anyRead = true;
    Tally kept, fixed, typos;
    std::map<Slip, Tally> bySlip;
    std::mt19937 rng(12345);
    std::string raw;
    while (std::getline(in, raw)) {
      if (raw.empty() || raw[0] == '#') continue;
      const std::u16string line = unicode::fromUtf8(raw);
      for (const Token& t : wordsOf(line, *language)) {
        const std::u16string before = line.substr(0, t.offset);
        // kept
        const std::u16string asTyped = typist.decide(before, t.text, *language, languages);
        kept.add(asTyped == t.text, utf8(t.text) + " -> " + utf8(asTyped), examples);
        // fixed
        if (auto wrong = typedIn(t.text, *language, other)) {
          const std::u16string got = typist.decide(before, *wrong, other, languages);
          fixed.add(got == t.text,
                    utf8(*wrong) + " -> " + utf8(got) + " (meant " + utf8(t.text) + ")", examples);
        }
        // typos
        const std::size_t from = t.lead, to = t.text.size() - t.trail;
        if (to - from >= 4) {
          const Slip slip = static_cast<Slip>(rng() % 4);
          if (auto slipped = withSlip(t.text, from, to, slip, *language, rng)) {
            const std::u16string got = typist.decide(before, *slipped, *language, languages);
            const bool ok = got == t.text;
            const std::string example = utf8(*slipped) + " -> " + utf8(got) + " (meant " +
                                        utf8(t.text) + ", " + slipName(slip) + ")";
            typos.add(ok, example, examples);
            bySlip[slip].add(ok, example, 0);
          }
        }
      }
    }
    std::printf(
        "%s  kept %7.3f %% (%zu/%zu)   fixed %7.3f %% (%zu/%zu)   typos %6.2f %% (%zu/%zu)\n",
        code.c_str(), kept.percent(), kept.right, kept.total, fixed.percent(), fixed.right,
        fixed.total, typos.percent(), typos.right, typos.total);
    std::printf("    typos by slip:");
    for (const auto& [slip, tally] : bySlip)
      std::printf("  %s %.1f %%", slipName(slip), tally.percent());
    std::printf("\n");
    for (const auto& [name, tally] :
         {std::pair{"kept", &kept}, {"fixed", &fixed}, {"typos", &typos}}) {
      if (tally->misses.empty()) continue;
      std::printf("    %s misses:\n", name);
      for (const auto& m : tally->misses) std::printf("      %s\n", m.c_str());
    }
    std::fflush(stdout);
  }
  return anyRead ? 0 : 1;
}
