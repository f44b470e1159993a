// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/trigram_index.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace kavrin::linux_desktop {

namespace {

// Keeps a set of the five-character runs found in a dictionary's words, to tell that a text cannot
// be one of them. build() reads the affix rules, expands each stem with the rules its flags name
// and hands the forms to add(), which hashes their runs; seal() packs these into a sorted array.
// mayContain() accepts a word when its runs are known, so some texts that are no words pass too.
// editWindow() turns unknown runs into the range of places where a single edit could mend the
// word. Both queries expect lower case, as only add() lowers its input.
constexpr char32_t kStart = 1;  // marks outside any text
constexpr char32_t kEnd = 2;

constexpr std::size_t kGram = 5;

// A run of kGram characters hashed to 64 bits: a collision can only let a candidate
// through to Hunspell, never reject a word.
std::uint64_t key(const char32_t* w) {
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  for (std::size_t i = 0; i < kGram; ++i) {
    h ^= w[i];
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
  }
  return h;
}

char32_t lower(char32_t c) {
  return static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
}

std::vector<std::u32string> fields(const std::u32string& line) {
  std::vector<std::u32string> out;
  std::u32string current;
  for (char32_t c : line) {
    if (c == U' ' || c == U'\t' || c == U'\r' || c == U'\n') {
      if (!current.empty()) out.push_back(std::move(current)), current.clear();
    } else {
      current.push_back(c);
    }
  }
  if (!current.empty()) out.push_back(std::move(current));
  return out;
}

enum class FlagMode { single, longPairs, numbers };

// Each mode packs a flag into 32 bits, so one map can hold the classes. The long pair "Aa" becomes
// 0x00410061; the numbers "12,305" give 12 and 305. An odd last letter and empty numbers are
// dropped.
std::vector<std::uint32_t> parseFlags(std::u32string_view text, FlagMode mode) {
  std::vector<std::uint32_t> flags;
  if (mode == FlagMode::single) {
    for (char32_t c : text) flags.push_back(c);
  } else if (mode == FlagMode::longPairs) {
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
      flags.push_back((static_cast<std::uint32_t>(text[i]) << 16) | text[i + 1]);
    }
  } else {
    std::uint32_t value = 0;
    bool any = false;
    for (char32_t c : text) {
      if (c >= U'0' && c <= U'9') {
        value = value * 10 + (c - U'0'), any = true;
      } else if (c == U',') {
        if (any) flags.push_back(value);
        value = 0, any = false;
      }
    }
    if (any) flags.push_back(value);
  }
  return flags;
}

// One element of an affix condition: a character, a [set], a [^set] or ".".
struct ConditionPart {
  std::u32string set;
  bool negated = false;
  bool any = false;
  bool matches(char32_t c) const {
    if (any) return true;
    return (set.find(c) != std::u32string::npos) != negated;
  }
};

std::vector<ConditionPart> parseCondition(std::u32string_view text) {
  std::vector<ConditionPart> parts;
  // A lone "." gives no parts and so holds for any stem; kept as a part it would demand at least
  // one letter.
  if (text == U".") return parts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    ConditionPart part;
    if (text[i] == U'.') {
      part.any = true;
    } else if (text[i] == U'[') {
      // The inner loop stops on the "]" and the outer loop steps over it. "[^aeiou]y" gives two
      // parts, a negated set and a "y".
      ++i;
      if (i < text.size() && text[i] == U'^') part.negated = true, ++i;
      while (i < text.size() && text[i] != U']') part.set.push_back(text[i++]);
    } else {
      part.set.push_back(text[i]);
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

struct Affix {
  std::u32string strip;
  std::u32string add;
  std::vector<ConditionPart> condition;
};

struct AffixClass {
  bool cross = false;
  bool prefix = false;
  std::vector<Affix> rules;
};

// The condition is matched against the end of the whole stem, before strip is cut off. With strip
// "y" and condition "[^aeiou]y", "carry" is read from index 5 - 2 = 3, where "r" and "y" fit. The
// length test comes first because the unsigned subtractions below would wrap.
bool suffixApplies(const Affix& rule, const std::u32string& stem) {
  if (stem.size() < rule.condition.size() || stem.size() < rule.strip.size()) return false;
  if (stem.compare(stem.size() - rule.strip.size(), rule.strip.size(), rule.strip) != 0) {
    return false;
  }
  const std::size_t start = stem.size() - rule.condition.size();
  for (std::size_t i = 0; i < rule.condition.size(); ++i) {
    if (!rule.condition[i].matches(stem[start + i])) return false;
  }
  return true;
}

bool prefixApplies(const Affix& rule, const std::u32string& stem) {
  if (stem.size() < rule.condition.size() || stem.size() < rule.strip.size()) return false;
  if (stem.compare(0, rule.strip.size(), rule.strip) != 0) return false;
  for (std::size_t i = 0; i < rule.condition.size(); ++i) {
    if (!rule.condition[i].matches(stem[i])) return false;
  }
  return true;
}

// Affix files write "0" for an empty strip or addition.
std::u32string unzero(const std::u32string& text) {
  return text == U"0" ? U"" : text;
}

// The word framed by its marks, "^word$", cut into overlapping runs of kGram; a framed
// word shorter than that is one run padded with end marks. Stops when `visit` says false.
template <typename Visit>
bool forEachGram(std::u32string_view word, bool lowerCase, Visit visit) {
  char32_t w[kGram] = {};
  std::size_t filled = 0;
  // visit is first called with the fifth character, then once for each further one. "world" gives
  // "^worl", "world" and "orld$"; "a" is padded to "^a$$$".
  auto push = [&](char32_t c) {
    if (filled < kGram) {
      w[filled++] = c;
      return filled < kGram || visit(key(w));
    }
    for (std::size_t i = 0; i + 1 < kGram; ++i) w[i] = w[i + 1];
    w[kGram - 1] = c;
    return visit(key(w));
  };
  if (!push(kStart)) return false;
  for (char32_t c : word) {
    if (!push(lowerCase ? lower(c) : c)) return false;
  }
  if (!push(kEnd)) return false;
  if (filled < kGram) {
    while (filled < kGram) w[filled++] = kEnd;
    return visit(key(w));
  }
  return true;
}

}  // namespace

void TrigramIndex::add(std::u32string_view word) {
  forEachGram(word, true, [this](std::uint64_t k) {
    // Runs already sealed are left out, so sorted_ and adding_ share nothing and seal() can join
    // them without looking for duplicates.
    if (!std::binary_search(sorted_.begin(), sorted_.end(), k)) adding_.insert(k);
    return true;
  });
}

void TrigramIndex::seal() {
  if (adding_.empty()) return;
  sorted_.reserve(sorted_.size() + adding_.size());
  sorted_.insert(sorted_.end(), adding_.begin(), adding_.end());
  // Swapping with an empty set gives the memory back, where clear() may keep the buckets. The runs
  // must have been copied into sorted_ by then.
  std::unordered_set<std::uint64_t>().swap(adding_);
  std::sort(sorted_.begin(), sorted_.end());
  sorted_.shrink_to_fit();
}

bool TrigramIndex::contains(std::uint64_t gram) const {
  return std::binary_search(sorted_.begin(), sorted_.end(), gram) || adding_.contains(gram);
}

bool TrigramIndex::mayContain(std::u32string_view word) const {
  return forEachGram(word, false, [this](std::uint64_t k) { return contains(k); });
}

std::optional<std::pair<std::ptrdiff_t, std::ptrdiff_t>> TrigramIndex::editWindow(
    std::u32string_view word) const {
  // Up to three letters there is a single run that covers the whole word, so no place can be ruled
  // out.
  if (word.size() + 2 <= kGram) return std::nullopt;
  // Run k of "^word$" covers word positions k - 1 to k + 3; an edit must touch every
  // unknown run.
  std::ptrdiff_t firstUnknown = -1, lastUnknown = -1, k = 0;
  forEachGram(word, false, [&](std::uint64_t gram) {
    if (!contains(gram)) {
      if (firstUnknown < 0) firstUnknown = k;
      lastUnknown = k;
    }
    ++k;
    return true;
  });
  if (firstUnknown < 0) return std::nullopt;
  // The edit must lie no earlier than the start of the last unknown run and no later than the end
  // of the first. With only "привет" indexed, runs 1 and 2 of "привт" are unknown: the window is 2
  // - 1 = 1 to 1 + 5 - 2 = 4, and the missing letter goes in at 4. Unknown runs more than four
  // apart give an empty window, as one edit cannot touch both.
  return std::pair{lastUnknown - 1, firstUnknown + static_cast<std::ptrdiff_t>(kGram) - 2};
}

std::optional<TrigramIndex> TrigramIndex::build(const std::filesystem::path& affPath,
                                                const std::filesystem::path& dicPath,
                                                const Decode& decode,
                                                const std::atomic<bool>* cancel) {
  std::ifstream aff(affPath, std::ios::binary);
  if (!aff) return std::nullopt;
  FlagMode mode = FlagMode::single;
  std::unordered_map<std::uint32_t, AffixClass> classes;
  std::string raw;
  bool first = true;
  while (std::getline(aff, raw)) {
    if (first && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
    first = false;
    auto f = fields(decode(raw));
    if (f.empty()) continue;
    const std::u32string& keyword = f[0];
    // The mode applies to the lines read after it, so FLAG has to stand before the affix classes.
    if (keyword == U"FLAG" && f.size() > 1) {
      if (f[1] == U"long") {
        mode = FlagMode::longPairs;
      } else if (f[1] == U"num") {
        mode = FlagMode::numbers;
      }  // "UTF-8" flags are single code points, like the default
    } else if (keyword == U"AF" || keyword == U"IGNORE" || keyword == U"COMPLEXPREFIXES" ||
               keyword == U"COMPOUNDFLAG" || keyword == U"COMPOUNDBEGIN" ||
               keyword == U"COMPOUNDMIDDLE" || keyword == U"COMPOUNDEND" ||
               keyword == U"COMPOUNDPERMITFLAG" || keyword == U"CIRCUMFIX") {
      return std::nullopt;  // forms this index cannot enumerate
    } else if ((keyword == U"SFX" || keyword == U"PFX") && f.size() >= 4) {
      auto flags = parseFlags(f[1], mode);
      if (flags.size() != 1) return std::nullopt;
      AffixClass& cls = classes[flags[0]];
      cls.prefix = keyword == U"PFX";
      // "SFX A Y 3" opens a class; a rule line has at least five fields, such as "SFX A y ied
      // [^aeiou]y".
      if (f.size() == 4 && (f[2] == U"Y" || f[2] == U"N")) {
        cls.cross = f[2] == U"Y";
        continue;
      }
      if (f.size() < 5) return std::nullopt;
      Affix rule;
      rule.strip = unzero(f[2]);
      std::u32string add = f[3];
      if (add.find(U'/') != std::u32string::npos) return std::nullopt;  // affix on affix
      rule.add = unzero(add);
      rule.condition = parseCondition(f[4]);
      // Stems are lowered too, so strip, addition and condition have to meet them in lower case.
      for (auto& c : rule.strip) c = lower(c);
      for (auto& c : rule.add) c = lower(c);
      for (auto& part : rule.condition) {
        for (auto& c : part.set) c = lower(c);
      }
      cls.rules.push_back(std::move(rule));
    }
  }

  std::ifstream dic(dicPath, std::ios::binary);
  if (!dic) return std::nullopt;
  TrigramIndex index;
  std::getline(dic, raw);  // the word count
  std::vector<const AffixClass*> suffixes, prefixes;
  std::u32string form;
  while (std::getline(dic, raw)) {
    // Relaxed order is enough, as no other data is handed over with the flag. A cancelled build
    // gives no index rather than a partial one.
    if (cancel && cancel->load(std::memory_order_relaxed)) return std::nullopt;
    std::u32string line = decode(raw);
    // The word ends at an unescaped slash, or at white space (morphological fields).
    std::u32string stem;
    std::u32string flagText;
    std::size_t i = 0;
    for (; i < line.size(); ++i) {
      const char32_t c = line[i];
      // "km\/h/S" gives the stem "km/h" and the flags "S". A slash at the very start belongs to
      // the word.
      if (c == U'\\' && i + 1 < line.size() && line[i + 1] == U'/') {
        stem.push_back(U'/'), ++i;
      } else if (c == U'/' && !stem.empty()) {
        ++i;
        while (i < line.size() && line[i] != U' ' && line[i] != U'\t' && line[i] != U'\r') {
          flagText.push_back(line[i++]);
        }
        break;
      } else if (c == U' ' || c == U'\t' || c == U'\r') {
        break;
      } else {
        stem.push_back(c);
      }
    }
    if (stem.empty()) continue;
    for (auto& c : stem) c = lower(c);
    index.add(stem);
    suffixes.clear(), prefixes.clear();
    for (std::uint32_t flag : parseFlags(flagText, mode)) {
      auto it = classes.find(flag);
      if (it == classes.end()) continue;
      (it->second.prefix ? prefixes : suffixes).push_back(&it->second);
    }
    for (const AffixClass* sfx : suffixes) {
      for (const Affix& rule : sfx->rules) {
        if (!suffixApplies(rule, stem)) continue;
        // With strip "y" and addition "ied", "carry" is cut to "carr" and becomes "carried".
        form.assign(stem, 0, stem.size() - rule.strip.size());
        form += rule.add;
        index.add(form);
        // Prefix and suffix combine only if both classes allow it. With a prefix "un" and a suffix
        // turning "y" into "iness", "happy" gives "unhappiness" here and "unhappy" in the loop
        // further down.
        if (!sfx->cross) continue;
        for (const AffixClass* pfx : prefixes) {
          if (!pfx->cross) continue;
          for (const Affix& p : pfx->rules) {
            // The prefix rule is tested on the stem but cut from the suffixed form, which may be
            // shorter; substr() would throw if asked to start past its end.
            if (!prefixApplies(p, stem) || p.strip.size() > form.size()) continue;
            index.add(p.add + form.substr(p.strip.size()));
          }
        }
      }
    }
    for (const AffixClass* pfx : prefixes) {
      for (const Affix& p : pfx->rules) {
        if (!prefixApplies(p, stem)) continue;
        index.add(p.add + stem.substr(p.strip.size()));
      }
    }
  }
  index.seal();
  return index;
}

}  // namespace kavrin::linux_desktop
