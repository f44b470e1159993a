// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/hunspell_spell_checker.h"

#include <malloc.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <hunspell.hxx>
#include <map>
#include <system_error>

#include "kavrin/base/utf.h"
#include "kavrin/core/language_table.h"
#include "kavrin/linux/single_edit_corrector.h"
#include "kavrin/linux/trigram_index.h"
#include "kavrin/linux/word_frequency.h"

namespace kavrin::linux_desktop {

namespace fs = std::filesystem;

namespace {

// A correction must be a word used about once per million words or more, weighed by how
// plausible its slip is (see SingleEditCorrector::mostLikely).
constexpr double kMinimumCorrectionScore = 10.0;

// Well-formed UTF-16 to code points; none for a lone surrogate.
std::optional<std::u32string> toCodePoints(std::u16string_view text) {
  if (!utf::isWellFormedUtf16(text)) return std::nullopt;
  return utf::utf16ToUtf32(text);
}

bool isRegularFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);  // follows symbolic links (de_BE -> de_DE)
}

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// The value of the first line of an .aff file that starts with `keyword`, raw bytes.
std::optional<std::string> affValue(const fs::path& aff, std::string_view keyword) {
  std::ifstream in(aff, std::ios::binary);
  std::string line;
  bool first = true;
  while (std::getline(in, line)) {
    if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    first = false;
    if (line.size() > keyword.size() && line.compare(0, keyword.size(), keyword) == 0 &&
        (line[keyword.size()] == ' ' || line[keyword.size()] == '\t')) {
      auto begin = line.find_first_not_of(" \t", keyword.size());
      if (begin == std::string::npos) return std::nullopt;
      auto end = line.find_first_of(" \t\r", begin);
      return line.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
    }
  }
  return std::nullopt;
}

// The user's locale as "ll_RR" (from LC_ALL, LC_MESSAGES or LANG), or empty.
std::string localeName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::string name(value);
    name = name.substr(0, name.find_first_of(".@"));
    return name == "C" || name == "POSIX" ? std::string() : name;
  }
  return {};
}

// Order of preference among dictionaries: a plain language ("fr") first, then the user's
// own locale, then the language's home region (de_DE, ru_RU), then the rest.
int preference(const std::string& name) {
  const auto separator = name.find_first_of("_-");
  if (separator == std::string::npos) return 0;
  static const std::string locale = localeName();
  if (!locale.empty() && name == locale) return 1;
  std::string home = name.substr(0, separator);
  for (auto& c : home) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.compare(separator + 1, std::string::npos, home) == 0) return 2;
  return 3;
}

}  // namespace

// One .aff/.dic pair, loaded on first use. Hunspell objects are not safe for concurrent
// use, so every call into one goes through its mutex.
class HunspellSpellChecker::Dictionary {
 public:
  Dictionary(std::string identifier, fs::path aff, fs::path dic)
      : identifier_(std::move(identifier)), aff_(std::move(aff)), dic_(std::move(dic)) {}

  ~Dictionary() {
    cancelIndex();
    if (indexBuilder_.joinable()) indexBuilder_.join();
  }

  // True exactly once: for the first preload request.
  bool claimPreload() { return !preloadClaimed_.exchange(true); }

  // Nobody will ask any more: a half-built index is dropped so that the exit never waits.
  void cancelIndex() { cancelIndex_.store(true); }

  // The trigram index takes a moment to build (ru_RU: some hundred milliseconds), so the
  // first corrections run without it, checking every candidate with Hunspell.
  void buildIndexInBackground() {
    std::call_once(indexOnce_, [this] { indexBuilder_ = std::thread([this] { buildIndex(); }); });
  }
  void buildIndexNow() {
    bool mine = false;
    std::call_once(indexOnce_, [&mine] { mine = true; });
    if (mine) buildIndex();
  }

  void ensureLoaded() {
    std::call_once(once_, [this] {
      try {
        load();
      } catch (...) {
        hunspell_.reset();  // unreadable dictionary: it simply knows no word
      }
    });
  }

  // Occurrences per million words, none without a table for the language. The table is
  // compiled in: reading it waits for no dictionary load, so a language's table may be
  // asked on the typing path even when its dictionary is not loaded.
  std::optional<double> frequency(std::u16string_view word) {
    std::call_once(tableOnce_, [this] {
      if (isRegularFile(aff_) && isRegularFile(dic_))
        table_ = WordFrequency::forLanguage(identifier_);
    });
    if (!table_) return std::nullopt;
    return table_->perMillion(word);
  }

  bool spell(std::u16string_view word) {
    ensureLoaded();
    if (!hunspell_) return false;
    auto points = toCodePoints(word);
    if (!points || points->empty()) return false;
    std::lock_guard lock(mutex_);
    return spellLocked(*points);
  }

  std::optional<std::u16string> correct(std::u16string_view word, bool byFrequency) {
    ensureLoaded();
    if (!hunspell_) return std::nullopt;
    auto points = toCodePoints(word);
    if (!points || points->empty()) return std::nullopt;
    std::lock_guard lock(mutex_);
    if (spellLocked(*points)) return std::nullopt;
    buildIndexInBackground();
    const TrigramIndex* index = indexReady_.load(std::memory_order_acquire) ? &*index_ : nullptr;
    // The index knows letters only: a word with anything else is checked in full.
    SingleEditCorrector::Filter filter;
    if (index && lettersOnly(*points)) {
      filter.mayBeWord = [index](const std::u32string& lower) { return index->mayContain(lower); };
      filter.editWindow = [index](const std::u32string& lower) { return index->editWindow(lower); };
    }
    auto check = [this](const std::u32string& candidate) { return spellLocked(candidate); };
    // With word frequencies the likeliest word wins, and only a word in real use.
    auto best = byFrequency && frequency_
                    ? corrector_->mostLikely(
                          *points, check,
                          [this](const std::u32string& candidate) {
                            return frequency_->perMillion(utf::utf32ToUtf16(candidate));
                          },
                          filter, kMinimumCorrectionScore)
                    : corrector_->correct(*points, check, filter);
    if (!best) return std::nullopt;
    return utf::utf32ToUtf16(*best);
  }

 private:
  void load() {
    if (!isRegularFile(aff_) || !isRegularFile(dic_)) return;
    // Parsed here, so that it too is ready after a preload.
    frequency_ = WordFrequency::forLanguage(identifier_);
    auto hunspell = std::make_unique<Hunspell>(aff_.c_str(), dic_.c_str());
    std::string encoding = hunspell->get_dict_encoding();
    if (encoding.empty()) encoding = "ISO8859-1";  // Hunspell's own default without SET
    utf8_ = encoding == "UTF-8" || encoding == "utf-8" || encoding == "UTF8";
    if (!utf8_) {
      UErrorCode status = U_ZERO_ERROR;
      converter_.reset(ucnv_open(encoding.c_str(), &status));
      if (U_FAILURE(status) || !converter_) return;  // an encoding we cannot speak
      status = U_ZERO_ERROR;
      ucnv_setFromUCallBack(converter_.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                            &status);
      status = U_ZERO_ERROR;
      ucnv_setToUCallBack(converter_.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    }
    corrector_.emplace(alphabet(), keyboardRowsFor(identifier_), confusableLettersFor(identifier_));
    hunspell_ = std::move(hunspell);
  }

  static bool lettersOnly(const std::u32string& word) {
    return std::all_of(word.begin(), word.end(),
                       [](char32_t c) { return u_isalpha(static_cast<UChar32>(c)); });
  }

  void buildIndex() {
    ensureLoaded();
    if (!hunspell_) return;
    try {
      // Decoding needs the converter, which the spell checks use under the mutex; the
      // index gets a converter of its own.
      Converter converter;
      if (!utf8_) {
        UErrorCode status = U_ZERO_ERROR;
        converter.reset(ucnv_open(ucnv_getName(converter_.get(), &status), &status));
        if (U_FAILURE(status) || !converter) return;
      }
      const bool utf8 = utf8_;
      auto index = TrigramIndex::build(
          aff_, dic_,
          [&](const std::string& bytes) { return decodeWith(bytes, utf8, converter.get()); },
          &cancelIndex_);
      if (!index) return;
      index_ = std::move(index);
      indexReady_.store(true, std::memory_order_release);
    } catch (...) {
      // Without the index the corrections are only slower.
    }
  }

  bool spellLocked(const std::u32string& word) {
    std::string encoded;
    if (!encode(word, encoded)) return false;
    int info = 0;
    if (!hunspell_->spell(encoded, &info)) return false;
    return (info & SPELL_FORBIDDEN) == 0;
  }

  bool encode(const std::u32string& word, std::string& out) {
    out.clear();
    if (utf8_) {
      for (char32_t c : word) utf::appendUtf8(out, c);
      return true;
    }
    const std::u16string utf16 = utf::utf32ToUtf16(word);
    out.resize(utf16.size() * 4 + 4);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetFromUnicode(converter_.get());
    const int32_t length =
        ucnv_fromUChars(converter_.get(), out.data(), static_cast<int32_t>(out.size()),
                        utf16.data(), static_cast<int32_t>(utf16.size()), &status);
    if (U_FAILURE(status)) return false;  // not representable: not in this dictionary
    out.resize(static_cast<std::size_t>(length));
    return true;
  }

  std::u32string decode(const std::string& bytes) {
    return decodeWith(bytes, utf8_, converter_.get());
  }

  static std::u32string decodeWith(const std::string& bytes, bool utf8, UConverter* converter) {
    if (utf8) return utf::utf8ToUtf32(bytes);  // ill-formed bytes become U+FFFD
    // A legacy 8-bit dictionary (KOI8-R, ISO 8859-1, ...): ICU knows the charsets.
    std::u16string utf16(bytes.size() * 2 + 2, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    ucnv_resetToUnicode(converter);
    const int32_t length =
        ucnv_toUChars(converter, utf16.data(), static_cast<int32_t>(utf16.size()), bytes.data(),
                      static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return {};
    utf16.resize(static_cast<std::size_t>(length));
    return toCodePoints(utf16).value_or(std::u32string{});
  }

  // Lower-case letters to insert and substitute, most frequent first: the dictionary's
  // TRY line when it has one, otherwise the letters of the word list by frequency.
  std::u32string alphabet() {
    std::u32string letters;
    auto addLetter = [&letters](char32_t c) {
      if (!u_isalpha(static_cast<UChar32>(c))) return;
      c = static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
      if (letters.find(c) == std::u32string::npos) letters.push_back(c);
    };
    if (auto tryLine = affValue(aff_, "TRY")) {
      for (char32_t c : decode(*tryLine)) addLetter(c);
    }
    if (!letters.empty()) return letters;
    std::map<char32_t, std::size_t> counts;
    std::ifstream in(dic_, std::ios::binary);
    std::string line;
    std::getline(in, line);  // the word count
    while (std::getline(in, line)) {
      const auto end = line.find_first_of("/\t \r");
      for (char32_t c : decode(line.substr(0, end))) {
        if (u_isalpha(static_cast<UChar32>(c))) {
          ++counts[static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)))];
        }
      }
    }
    std::vector<std::pair<char32_t, std::size_t>> byCount(counts.begin(), counts.end());
    std::stable_sort(byCount.begin(), byCount.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    for (const auto& [c, count] : byCount) letters.push_back(c);
    return letters;
  }

  std::string identifier_;
  fs::path aff_;
  fs::path dic_;
  std::once_flag once_;
  std::mutex mutex_;
  std::unique_ptr<Hunspell> hunspell_;
  bool utf8_ = false;
  Converter converter_;
  std::optional<SingleEditCorrector> corrector_;
  const WordFrequency* frequency_ = nullptr;
  std::once_flag tableOnce_;
  const WordFrequency* table_ = nullptr;
  std::once_flag indexOnce_;
  std::thread indexBuilder_;
  std::optional<TrigramIndex> index_;
  std::atomic<bool> indexReady_{false};
  std::atomic<bool> cancelIndex_{false};
  std::atomic<bool> preloadClaimed_{false};
};

HunspellSpellChecker::HunspellSpellChecker() : HunspellSpellChecker(standardFolders()) {}

HunspellSpellChecker::HunspellSpellChecker(std::vector<fs::path> folders)
    : folders_(std::move(folders)) {}

HunspellSpellChecker::~HunspellSpellChecker() {
  for (auto& [name, dictionary] : dictionaries_) dictionary->cancelIndex();
  for (auto& loader : loaders_) {
    if (loader.joinable()) loader.join();
  }
}

std::vector<fs::path> HunspellSpellChecker::standardFolders() {
  std::vector<fs::path> folders{"/usr/share/hunspell"};
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && *dataHome && fs::path(dataHome).is_absolute()) {
    folders.emplace_back(fs::path(dataHome) / "hunspell");
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    folders.emplace_back(fs::path(home) / ".local" / "share" / "hunspell");
  }
  return folders;
}

void HunspellSpellChecker::scanLocked() {
  std::vector<std::string> order;
  std::map<std::string, std::pair<fs::path, fs::path>, std::less<>> found;
  for (const auto& folder : folders_) {
    std::error_code ec;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path& path = it->path();
      if (path.extension() != ".aff") continue;
      const std::string name = path.stem().string();
      if (name.empty() || name[0] == '.') continue;
      fs::path dic = path;
      dic.replace_extension(".dic");
      if (isRegularFile(path) && isRegularFile(dic)) names.push_back(name);
    }
    // Within a folder, the dictionary a language is most likely meant by comes first,
    // since the first regional one is the one used (es_ES before es_AR, de_DE before de_AT).
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      const int ra = preference(a), rb = preference(b);
      return ra != rb ? ra < rb : a < b;
    });
    for (const auto& name : names) {
      auto aff = folder / (name + ".aff");
      auto dic = folder / (name + ".dic");
      auto [it, inserted] = found.insert_or_assign(name, std::pair{aff, dic});
      if (inserted) order.push_back(name);
    }
  }
  for (auto& [name, files] : found) {
    // A dictionary already in use stays; new ones are added.
    if (!dictionaries_.contains(name)) {
      dictionaries_.emplace(name, std::make_shared<Dictionary>(name, files.first, files.second));
    }
  }
  order_ = std::move(order);
  scanned_ = true;
}

std::vector<std::string> HunspellSpellChecker::availableLanguages() {
  std::lock_guard lock(mutex_);
  scanLocked();
  return order_;
}

std::shared_ptr<HunspellSpellChecker::Dictionary> HunspellSpellChecker::dictionary(
    std::string_view language) {
  std::lock_guard lock(mutex_);
  if (!scanned_) scanLocked();
  auto it = dictionaries_.find(language);
  return it == dictionaries_.end() ? nullptr : it->second;
}

bool HunspellSpellChecker::isCorrectlySpelled(std::u16string_view word, std::string_view language) {
  auto dictionary = this->dictionary(language);
  return dictionary && dictionary->spell(word);
}

std::optional<std::u16string> HunspellSpellChecker::correction(std::u16string_view word,
                                                               std::string_view language) {
  auto dictionary = this->dictionary(language);
  if (!dictionary) return std::nullopt;
  return dictionary->correct(word, false);
}

std::optional<std::u16string> HunspellSpellChecker::likelyCorrection(std::u16string_view word,
                                                                     std::string_view language) {
  auto dictionary = this->dictionary(language);
  if (!dictionary) return std::nullopt;
  return dictionary->correct(word, true);
}

std::optional<double> HunspellSpellChecker::frequency(std::u16string_view word,
                                                      std::string_view language) {
  auto dictionary = this->dictionary(language);
  if (!dictionary) return std::nullopt;
  return dictionary->frequency(word);
}

void HunspellSpellChecker::preload(std::vector<std::string> languages) {
  std::vector<std::shared_ptr<Dictionary>> wanted;
  for (const auto& language : languages) {
    // Only the first request for a dictionary starts work: the owner may ask again and
    // again (every time its monitor starts) without piling up threads.
    if (auto d = dictionary(language); d && d->claimPreload()) wanted.push_back(std::move(d));
  }
  if (wanted.empty()) return;
  std::lock_guard lock(mutex_);
  loaders_.emplace_back([wanted = std::move(wanted)] {
    for (const auto& d : wanted) d->ensureLoaded();
    for (const auto& d : wanted) d->buildIndexNow();
    // The word decision reads every language's table (words quoted from another language's
    // writing): they are parsed here too, off the typing path.
    for (const LanguageInfo& row : languageTable()) WordFrequency::forLanguage(row.wordData);
    // Building the index and reading the dictionaries leave freed pages behind in this
    // thread's heap (a resident process keeps them for good otherwise): 1.7 MB for en+ru.
    malloc_trim(0);
  });
}

void HunspellSpellChecker::waitForPreload() {
  std::vector<std::thread> loaders;
  {
    std::lock_guard lock(mutex_);
    loaders.swap(loaders_);
  }
  for (auto& loader : loaders) {
    if (loader.joinable()) loader.join();
  }
}

}  // namespace kavrin::linux_desktop
