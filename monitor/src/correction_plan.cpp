// SPDX-License-Identifier: GPL-3.0-or-later
#include "correction_plan.h"

#include <algorithm>
#include <set>

#include "kavrin/monitor/event_monitor.h"

namespace kavrin {

// Settles what a typed word becomes and, once the field shows it, what follows. The word is
// resolved against the text before it, then original and replacement may both grow leftward over
// earlier words; a plan exists only if the two differ. Finishing may switch the layout, and a
// refused switch keeps the correction from being reported.
std::optional<CorrectionPlan> CorrectionPlan::make(EventMonitor& monitor, std::u16string_view word,
                                                   KeyboardLanguage current,
                                                   const LanguageSet& languages,
                                                   std::u16string_view context,
                                                   bool contextStartsDocument) {
  const CustomWords personal = monitor.customWords();
  // Capped so that a context shorter than the word cannot make the subtraction wrap.
  const std::size_t n = std::min(context.size(), word.size());
  const std::u16string_view before = context.substr(0, context.size() - n);
  // The word starts the text read when nothing is before it.
  const bool beforeStartsDocument = contextStartsDocument;
  auto resolution =
      monitor.decision_.resolve(word, current, languages, personal, before, beforeStartsDocument);
  if (!resolution) return std::nullopt;
  std::set<std::u16string> protectedWords;
  if (auto it = personal.find(current); it != personal.end()) protectedWords = it->second;
  std::u16string written =
      monitor.replacement(*resolution, protectedWords, context, contextStartsDocument);
  std::u16string original = resolution->original;
  int earlier = 0;
  const std::u16string_view untilWord =
      context.substr(0, context.size() - std::min(context.size(), original.size()));
  if (auto words = monitor.decision_.earlierWords(untilWord, beforeStartsDocument, current,
                                                  *resolution, languages, personal)) {
    // Counts the starts of words: "a b " gives 2, however many spaces lie between.
    bool inWord = false;
    for (char16_t c : words->original) {
      const bool space = c == u' ' || c == u'\u00A0';
      if (!space && !inWord) ++earlier;
      inWord = !space;
    }
    // Both texts grow at the front only, so they still end where the word ends.
    original = words->original + original;
    written = words->replacement + written;
  }
  if (written == original) return std::nullopt;
  return CorrectionPlan(std::move(*resolution), std::move(original), std::move(written), earlier);
}

void CorrectionPlan::finish(EventMonitor& monitor, const platform::Field& field,
                            KeyboardLanguage current, bool caretInPlace) const {
  // A layout correction counts once the desktop confirms the new layout: where the switch
  // did not take, the user goes on typing the old layout and the word was not really fixed.
  bool switched = true;
  // When no switch is attempted, switched stays true and the correction is still reported.
  if (caretInPlace && resolution_.corrected &&
      monitor.layouts_.currentLayoutLanguage() == current &&
      monitor.focusedEditableField() == field) {
    switched = monitor.layouts_.select(resolution_.language);
  }
  monitor.log(monitor_log::kEditApplied);
  monitor.playSound();
  if (switched) monitor.didCorrect();
}

}  // namespace kavrin
