// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/textmodes/text_modes.h"

#include <exception>
#include <istream>
#include <ostream>
#include <sstream>

#include "kavrin/linux/hunspell_spell_checker.h"
#include "kavrin/textmodes/modes.h"

namespace kavrin::textmodes {

namespace {

// Picks a text mode from the command line and runs it over the given streams. The entry point
// answers none when neither mode is asked for, so its caller can carry on with the arguments.
// Otherwise it parses the options into a struct, hands them on with a Hunspell checker, and
// returns the exit code: 2 after bad arguments, 1 when memory runs out.
int usage(std::ostream& err) {
  err << kUsage << '\n';
  return 2;
}

// "en,ru": at least two distinct known codes; none otherwise.
std::optional<LanguageSet> parseLanguages(std::string_view list) {
  LanguageSet languages;
  while (true) {
    // Without a comma `find` gives npos, and `substr` then takes the whole remainder as the last
    // code.
    const auto comma = list.find(',');
    auto language = keyboardLanguageFromRaw(list.substr(0, comma));
    if (!language) return std::nullopt;
    languages.insert(*language);
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  if (languages.size() < 2) return std::nullopt;
  return languages;
}

// Takes both "--layout=en" and "--layout en". A repeated option overwrites the earlier value, and
// one that is not given keeps the default of the struct.
std::optional<FixLayoutOptions> parseFixLayout(const std::vector<std::string>& args) {
  FixLayoutOptions options;
  for (std::size_t i = 2; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view name = arg, value;
    bool hasValue = false;
    // "--layout=" counts as having a value, though an empty one, so it does not swallow the next
    // argument.
    if (auto eq = arg.find('='); eq != std::string_view::npos && arg.rfind("--", 0) == 0) {
      name = arg.substr(0, eq), value = arg.substr(eq + 1), hasValue = true;
    }
    if (name != "--layout" && name != "--languages") return std::nullopt;
    if (!hasValue) {
      if (i + 1 >= args.size()) return std::nullopt;
      value = args[++i];
    }
    if (name == "--layout") {
      auto layout = keyboardLanguageFromRaw(value);
      if (!layout) return std::nullopt;
      options.layout = *layout;
    } else {
      auto languages = parseLanguages(value);
      if (!languages) return std::nullopt;
      options.languages = std::move(*languages);
    }
  }
  return options;
}

}  // namespace

std::optional<int> run(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                       std::ostream& err) {
  if (args.size() < 2 || (args[1] != "--convert" && args[1] != "--fix-layout")) {
    return std::nullopt;
  }
  try {
    if (args[1] == "--convert") {
      if (args.size() != 2) return usage(err);
      return runConvert(in, out, err);
    }
    // The options are checked before the checker is made, so a mistyped option is answered without
    // it.
    auto options = parseFixLayout(args);
    if (!options) return usage(err);
    // Never taken apart: the process ends with the mode, and freeing the dictionaries'
    // hundreds of thousands of entries one by one would take longer than the answer.
    auto* spell = new linux_desktop::HunspellSpellChecker;
    return runFixLayout(*options, *spell, in, out, err);
  } catch (const std::bad_alloc&) {
    err << kOutOfMemory << '\n';
    return 1;
  }
}

}  // namespace kavrin::textmodes
