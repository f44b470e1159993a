#include "correction_plan.h"

#include <set>

#include "kavrin/monitor/event_monitor.h"

namespace kavrin {

std::optional<CorrectionPlan> CorrectionPlan::make(EventMonitor& monitor, std::u16string_view word,
                                                   KeyboardLanguage current,
                                                   const LanguageSet& languages,
                                                   std::u16string_view context,
                                                   bool contextStartsDocument) {
  const CustomWords personal = monitor.customWords();
  auto resolution = monitor.resolve(word, current, languages, personal);
  if (!resolution) return std::nullopt;
  std::set<std::u16string> protectedWords;
  if (auto it = personal.find(current); it != personal.end()) protectedWords = it->second;
  std::u16string written =
      monitor.replacement(*resolution, protectedWords, context, contextStartsDocument);
  if (written == resolution->original) return std::nullopt;
  return CorrectionPlan(std::move(*resolution), std::move(written));
}

void CorrectionPlan::finish(EventMonitor& monitor, const platform::AXElement& field,
                            KeyboardLanguage current, bool caretInPlace) const {
  // A layout correction counts once the desktop confirms the new layout: where the switch
  // did not take, the user goes on typing the old layout and the word was not really fixed.
  bool switched = true;
  if (caretInPlace && resolution_.corrected &&
      monitor.inputSources_.currentLayoutLanguage() == current &&
      monitor.focusedEditableField() == field) {
    switched = monitor.inputSources_.select(resolution_.language);
  }
  monitor.log(monitor_log::kEditApplied);
  monitor.playSound();
  if (switched) monitor.didCorrect();
}

}  // namespace kavrin
