#include "kavrin/core/spelling_repair.h"

namespace kavrin {

std::optional<std::u16string> SpellingRepair::corrected(std::u16string_view, KeyboardLanguage,
                                                        const std::set<std::u16string>&,
                                                        const Suggest&) {
  return std::nullopt;
}

bool SpellingRepair::isSingleEdit(std::u16string_view, std::u16string_view) { return false; }

}  // namespace kavrin
