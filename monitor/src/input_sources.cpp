// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/monitor/input_sources.h"

#include <array>
#include <cctype>
#include <set>
#include <utility>

#include "kavrin/core/language_table.h"
#include "kavrin/platform/identity.h"

namespace kavrin {
namespace {

using platform::InputSource;

// The cast to unsigned char matters: std::tolower is undefined for a negative char, which a byte
// above 0x7F can be.
std::string lowercasedASCII(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::string InputSources::ownInputMethodIdentifier() {
  return std::string(platform::kReverseDNSPrefix) + ".inputmethod.spike.Kavrin";
}

// The tags are tried in the order the source lists them, and for each tag the rows in table order;
// the first match wins. So "en-GB" is lowered to "en-gb" and matches a row whose code is "en". No
// source, no tag list and no matching tag all give nullopt.
std::optional<KeyboardLanguage> InputSources::language(const InputSource& source) const {
  if (!source) return std::nullopt;
  auto languages = service_.inputSourceLanguages(source);
  if (!languages) return std::nullopt;
  for (const auto& tag : *languages) {
    const std::string lowered = lowercasedASCII(tag.value_or(std::string()));
    // Prefix tests, not equality, so that regional tags (en-GB, es-419) classify too.
    for (const LanguageInfo& row : languageTable()) {
      if (lowered.starts_with(row.code)) return row.language;
    }
  }
  return std::nullopt;
}

// Searches all installed sources, not just the enabled ones, so that diagnostic() can find an
// input method that is installed but not switched on. An empty InputSource means not found or no
// list.
InputSource InputSources::source(const std::string& withID) const {
  auto all = service_.createInputSourceList(/*includeAllInstalled=*/true);
  if (!all) return {};
  for (const auto& candidate : *all) {
    if (service_.inputSourceID(candidate) == withID) return candidate;
  }
  return {};
}

bool InputSources::isKavrinSelected() const {
  InputSource current = service_.copyCurrentKeyboardInputSource();
  if (!current) return false;
  auto identifier = service_.inputSourceID(current);
  return identifier && *identifier == ownInputMethodIdentifier();
}

// Keeps input methods out of the layout queries below, since they can report a language too.
bool InputSources::isKeyboardLayout(const InputSource& source) const {
  if (!source) return false;
  auto type = service_.inputSourceType(source);
  return type && *type == platform::kTISTypeKeyboardLayout;
}

std::optional<KeyboardLanguage> InputSources::currentLayoutLanguage() const {
  InputSource current = service_.copyCurrentKeyboardInputSource();
  // An empty current source fails this test as well, so it needs no check of its own.
  if (!isKeyboardLayout(current)) return std::nullopt;
  return language(current);
}

bool InputSources::hasKeyboardLayouts(const LanguageSet& languages) const {
  // Without this check an unreadable list would pass for an empty `languages`, since 0 == 0.
  if (!service_.createInputSourceList(/*includeAllInstalled=*/false)) return false;
  // The result holds only members of `languages`, so equal sizes mean that none is missing: two
  // asked for and one found gives 1 != 2.
  return languagesWithKeyboardLayouts(languages).size() == languages.size();
}

LanguageSet InputSources::languagesWithKeyboardLayouts(const LanguageSet& languages) const {
  LanguageSet found;
  auto enabled = service_.createInputSourceList(/*includeAllInstalled=*/false);
  if (!enabled) return found;
  for (const auto& candidate : *enabled) {
    if (!isKeyboardLayout(candidate)) continue;
    // Several layouts of one language add a single entry.
    if (auto l = language(candidate); l && languages.count(*l)) found.insert(*l);
  }
  return found;
}

bool InputSources::select(KeyboardLanguage wanted) const {
  auto enabled = service_.createInputSourceList(/*includeAllInstalled=*/false);
  if (!enabled) return false;
  // The system's list order breaks ties between layouts of one language; a layout that
  // refuses selection gives way to the next.
  for (const auto& candidate : *enabled) {
    // An unclassified layout has no language, which compares unequal to `wanted`, so it is skipped
    // too.
    if (!isKeyboardLayout(candidate) || language(candidate) != wanted) continue;
    if (service_.selectInputSource(candidate)) return true;
  }
  return false;
}

// One line of state, such as "current=unknown; kavrinInstalled=true; kavrinSelected=false;
// available=id:other". When the enabled list can't be read, it stops after "available=none",
// without the two Kavrin flags.
std::string InputSources::diagnostic() const {
  std::string current = "unknown";
  if (auto l = currentLayoutLanguage()) current = std::string(rawValue(*l));

  auto enabled = service_.createInputSourceList(/*includeAllInstalled=*/false);
  if (!enabled) return "current=" + current + "; available=none";

  std::string available;
  for (const auto& candidate : *enabled) {
    if (!isKeyboardLayout(candidate)) continue;
    auto identifier = service_.inputSourceID(candidate);
    if (!identifier) continue;
    if (!available.empty()) available += ", ";
    auto l = language(candidate);
    available += *identifier + ":" + (l ? std::string(rawValue(*l)) : std::string("other"));
  }
  const bool installed = static_cast<bool>(source(ownInputMethodIdentifier()));
  return "current=" + current + "; kavrinInstalled=" + (installed ? "true" : "false") +
         "; kavrinSelected=" + (isKavrinSelected() ? "true" : "false") + "; available=" + available;
}

}  // namespace kavrin
