// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/monitor/keyboard_layouts.h"

#include <cctype>

#include "kavrin/core/language_table.h"

namespace kavrin {
namespace {

std::string lowercasedASCII(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// A layout carries a single language string, so only the table order decides: the first row whose
// code begins the lowered string wins. An empty string or an unlisted language gives nullopt.
std::optional<KeyboardLanguage> KeyboardLayouts::language(const platform::Layout& layout) {
  const std::string lowered = lowercasedASCII(layout.language);
  if (lowered.empty()) return std::nullopt;
  // A prefix test, not equality, so that regional tags (en-GB, es-419) classify too.
  for (const LanguageInfo& row : languageTable()) {
    if (lowered.starts_with(row.code)) return row.language;
  }
  return std::nullopt;
}

std::optional<KeyboardLanguage> KeyboardLayouts::currentLayoutLanguage() const {
  auto current = layouts_.current();
  if (!current) return std::nullopt;
  return language(*current);
}

bool KeyboardLayouts::hasKeyboardLayouts(const LanguageSet& languages) const {
  // Tells an unreadable list from an empty one: with no languages asked for, the size comparison
  // alone would answer true.
  if (!layouts_.list()) return false;
  return languagesWithKeyboardLayouts(languages).size() == languages.size();
}

LanguageSet KeyboardLayouts::languagesWithKeyboardLayouts(const LanguageSet& languages) const {
  LanguageSet found;
  auto list = layouts_.list();
  if (!list) return found;
  for (const auto& layout : *list) {
    // The result stays a subset of `languages`, which lets hasKeyboardLayouts() compare sizes
    // only. Layouts in other languages or without a known one are passed over.
    if (auto l = language(layout); l && languages.count(*l)) found.insert(*l);
  }
  return found;
}

// True as soon as one layout of the language accepts selection; false when the list can't be read,
// no layout matches or each match refuses.
bool KeyboardLayouts::select(KeyboardLanguage wanted) const {
  auto list = layouts_.list();
  if (!list) return false;
  // The desktop's order breaks ties between layouts of one language; a layout that
  // refuses selection gives way to the next.
  for (const auto& layout : *list) {
    if (language(layout) != wanted) continue;
    if (layouts_.select(layout.id)) return true;
  }
  return false;
}

// The caller passes in the input method's state, because the layout list is all that is consulted
// here. Without a list the text ends at "available=none" and `own` is not reported.
std::string KeyboardLayouts::diagnostic(OwnInputMethod own) const {
  std::string current = "unknown";
  if (auto l = currentLayoutLanguage()) current = std::string(rawValue(*l));

  auto list = layouts_.list();
  if (!list) return "current=" + current + "; available=none";

  std::string available;
  for (const auto& layout : *list) {
    if (!available.empty()) available += ", ";
    auto l = language(layout);
    // A layout whose language isn't in the table is still listed, as "id:other".
    available += layout.id + ":" + (l ? std::string(rawValue(*l)) : std::string("other"));
  }
  return "current=" + current + "; kavrinInstalled=" + (own.installed ? "true" : "false") +
         "; kavrinSelected=" + (own.selected ? "true" : "false") + "; available=" + available;
}

}  // namespace kavrin
