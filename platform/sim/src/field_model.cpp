// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated applications' fields as the field service sees them: what a question
// costs, which element is the focused field, and how the text and the selection change.

#include <algorithm>
#include <limits>

#include "kavrin/sim/desktop.h"

namespace kavrin::sim {
namespace {

TextRange clampRange(TextRange r, std::int64_t size) {
  r.location = std::clamp<std::int64_t>(r.location, 0, size);
  r.length = std::clamp<std::int64_t>(r.length, 0, size - r.location);
  return r;
}

// How many elements the search for the focused field looks at: the focused one and
// seven ancestors.
constexpr int kFieldSearchDepth = 8;

bool isFieldRole(platform::FieldRole role) {
  return role != platform::FieldRole::other;
}

}  // namespace

// --- text changes -------------------------------------------------------------------

void Desktop::changeText(Element& field, std::u16string text, TextRange selection) {
  const bool changed = text != field.text_;
  field.text_ = std::move(text);
  field.selection_ = clampRange(selection, static_cast<std::int64_t>(field.text_.size()));
  if (changed) notifyTextChanged(field);
}

void Desktop::changeSelection(Element& field, TextRange selection) {
  field.selection_ = clampRange(selection, static_cast<std::int64_t>(field.text_.size()));
}

void Desktop::notifyTextChanged(Element& element) {
  // Told on the main thread, once the current handler or work item returns.
  if (watch_ && watch_->element == element.id_) notices_.push_back(element.id_);
}

// --- costs --------------------------------------------------------------------------

bool Desktop::charge(const Element& element, std::optional<Query> query) {
  ++fieldCalls_;
  if (!trusted_ || element.removed_) return false;
  if (const App* app = element.app_) {
    const double cost = app->hung_ ? std::numeric_limits<double>::infinity() : app->responseDelay_;
    if (cost > App::kCallTimeout) {
      sleep(App::kCallTimeout);
      return false;
    }
    if (cost > 0) sleep(cost);
  }
  return !query || !element.failing_.contains(*query);
}

// --- the focused field --------------------------------------------------------------

Element* Desktop::fieldOf(App& app) {
  if (!charge(*app.element_, Query::focus)) return nullptr;
  Element* e = app.focused_;
  if (!e || e->removed_) return nullptr;
  // A text field, or an element that says it is editable; web content focuses a node
  // inside its editor, which names the editor as its editable ancestor.
  auto isField = [this](Element& candidate) {
    if (!charge(candidate, Query::role)) return false;
    return isFieldRole(candidate.role_) || candidate.editableFlag_ == true ||
           (candidate.isText_ && candidate.behaviour_.editable);
  };
  for (int examined = 0; e && examined < kFieldSearchDepth; ++examined) {
    // The first field found decides, even when it turns out disabled or secret.
    if (isField(*e)) return e;
    if (e->editableAncestor_ && isField(*e->editableAncestor_)) return e->editableAncestor_;
    e = e->parent_;
  }
  return nullptr;
}

// --- writes -------------------------------------------------------------------------

bool Desktop::selectRange(Element& e, TextRange range) {
  const auto size = static_cast<std::int64_t>(e.text_.size());
  if (range.location < 0 || range.length < 0 || range.location > size) return false;
  if (e.behaviour_.refuseSelection) return false;
  if (e.behaviour_.ignoreSelection) return true;
  Element* target = &e;
  const TextRange r = clampRange(range, size);
  scheduleWorld(e.behaviour_.selectionDelay, [this, target, r] {
    if (!target->removed_) changeSelection(*target, r);
  });
  return !e.behaviour_.selectionTimesOut;
}

bool Desktop::replaceSelection(Element& e, std::u16string_view text) {
  if (!e.behaviour_.editable || e.behaviour_.refuseWrite) return false;
  const std::u16string written =
      e.behaviour_.rewrite ? e.behaviour_.rewrite(text) : std::u16string(text);
  std::u16string next = e.text_;
  next.replace(static_cast<std::size_t>(e.selection_.location),
               static_cast<std::size_t>(e.selection_.length), written);
  changeText(e, std::move(next),
             {e.selection_.location + static_cast<std::int64_t>(written.size()), 0});
  return true;
}

}  // namespace kavrin::sim
