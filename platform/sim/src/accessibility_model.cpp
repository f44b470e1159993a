// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated accessibility server: what each element answers when read, written or
// asked a parameterized question, and the notifications it sends to observers.

#include <algorithm>
#include <limits>

#include "kavrin/core/unicode.h"
#include "kavrin/sim/desktop.h"

namespace kavrin::sim {
namespace {

// Plays the accessibility server of the simulated desktop. A read, a write or a question about
// settability resolves its reference, pays for the call in charge(), which may advance the
// simulated clock or fail, and then goes to a helper that costs nothing more. Reads look at the
// element's overrides before its own state, and writes look at its settable table before the
// defaults. Changes end in changeText() or changeSelection(), which clamp the range and queue
// notices for registered observers. Text offsets count UTF-16 units, while marker indexes count
// grapheme clusters.
constexpr double kDefaultTimeout = 6.0;

// The location is clamped first because the room left for the length depends on it. With a size of
// 5, {3, 10} becomes {3, 2} and {9, 1} becomes {5, 0}.
TextRange clampRange(TextRange r, std::int64_t size) {
  r.location = std::clamp<std::int64_t>(r.location, 0, size);
  r.length = std::clamp<std::int64_t>(r.length, 0, size - r.location);
  return r;
}

AxAnswer answer(Value v) {
  return AxAnswer{AxError::success, std::move(v)};
}
AxAnswer failed(AxError e) {
  return AxAnswer{e, {}};
}

// The names attributeNames() probes, in the order it reports them. A name that readAttribute()
// answers but this table lacks is listed only through an override.
const char* const kKnownAttributes[] = {"AXRole",
                                        "AXSubrole",
                                        "AXEnabled",
                                        "AXEditable",
                                        "AXParent",
                                        "AXEditableAncestor",
                                        "AXFocusedUIElement",
                                        "AXValue",
                                        "AXSelectedTextRange",
                                        "AXSelectedText",
                                        "AXNumberOfCharacters",
                                        "AXSelectedTextMarkerRange"};

}  // namespace

// --- text changes -------------------------------------------------------------------

void Desktop::changeText(Element& field, std::u16string text, TextRange selection) {
  // Compared before the move below replaces the old text. Writing identical text still moves the
  // selection but sends no notice.
  const bool changed = text != field.text_;
  field.text_ = std::move(text);
  field.selection_ = clampRange(selection, static_cast<std::int64_t>(field.text_.size()));
  if (changed) notify(field, "AXValueChanged");
}

void Desktop::changeSelection(Element& field, TextRange selection) {
  const TextRange r = clampRange(selection, static_cast<std::int64_t>(field.text_.size()));
  // Compared after clamping, so a request past the end that lands on the current selection counts
  // as no change and stays silent.
  if (r == field.selection_) return;
  field.selection_ = r;
  notify(field, "AXSelectedTextChanged");
}

// Counts the clusters that end at or before the offset, so an offset inside a cluster rounds down
// to its start. For "a", a two-unit emoji and "b", offset 2 gives marker 1 and offset 4 gives
// marker 3.
std::int64_t Desktop::offsetToMarker(const Element& field, std::int64_t offset) const {
  std::int64_t end = 0;
  std::int64_t index = 0;
  for (auto g : unicode::graphemes(field.text_)) {
    end += static_cast<std::int64_t>(g.size());
    if (end > offset) break;
    ++index;
  }
  return index;
}

std::int64_t Desktop::markerToOffset(const Element& field, std::int64_t index) const {
  std::int64_t offset = 0;
  std::int64_t seen = 0;
  for (auto g : unicode::graphemes(field.text_)) {
    if (seen == index) return offset;
    offset += static_cast<std::int64_t>(g.size());
    ++seen;
  }
  // An index equal to the cluster count is the end of the text and is valid. A negative or larger
  // index gives -1, which callers must check for or rule out beforehand.
  return seen == index ? offset : -1;
}

// --- costs --------------------------------------------------------------------------

AxError Desktop::charge(const Element& element) {
  // Counted before the checks, so refused and timed-out calls are in the total too.
  ++axCalls_;
  if (!trusted_) return AxError::apiDisabled;
  if (element.removed_) return AxError::invalidElement;
  // A call on the system-wide element waits for the frontmost application, but under its own
  // bound. With no application to wait for, the call takes no time.
  const App* app = element.isSystemWide_ ? frontmost_ : element.app_;
  if (!app) return AxError::success;
  const double timeout = element.isSystemWide_ ? systemWideTimeout_ : app->messagingTimeout_;
  // Infinity exceeds a finite bound, so a hung application uses up the whole wait and then fails.
  // A delay equal to the bound still succeeds: under 6 s, a delay of 6 s answers, while 7 s gives
  // cannotComplete after 6 s.
  const double cost = app->hung_ ? std::numeric_limits<double>::infinity() : app->responseDelay_;
  if (cost > timeout) {
    sleep(timeout);
    return AxError::cannotComplete;
  }
  // sleep() lets delayed world changes land while the caller is blocked, so the read or write that
  // follows works on the state at the end of the wait.
  if (cost > 0) sleep(cost);
  return AxError::success;
}

// Bypasses charge(): setting the bound takes no simulated time, is not counted as a call and works
// on a hung application.
bool Desktop::setMessagingTimeout(ElementRef ref, double seconds) {
  Element* e = element(ref);
  if (!e || e->removed_) return false;
  // Zero, a negative number and NaN all restore the default bound.
  const double value = seconds > 0 ? seconds : kDefaultTimeout;
  if (e->isSystemWide_) {
    systemWideTimeout_ = value;
    return true;
  }
  if (!e->app_) return false;
  // One bound per application: the monitor sets it on the application element and means
  // every call that goes to that application.
  e->app_->messagingTimeout_ = value;
  return true;
}

// --- reads --------------------------------------------------------------------------

AxAnswer Desktop::attribute(ElementRef ref, const std::string& name) {
  Element* e = element(ref);
  if (!e) return failed(AxError::invalidElement);
  if (AxError err = charge(*e); err != AxError::success) return failed(err);
  return readAttribute(*e, name);
}

// Does not charge, so isSettable() and attributeNames() can probe names within the one call they
// already paid for.
AxAnswer Desktop::readAttribute(Element& e, const std::string& name) {
  // An override replaces both the error and the value, and applies even to names the element would
  // not otherwise support.
  if (auto it = e.overrides_.find(name); it != e.overrides_.end()) {
    return AxAnswer{it->second.error, it->second.value};
  }
  if (name == "AXRole") {
    if (e.isSystemWide_) return answer(std::u16string(u"AXSystemWide"));
    return e.role_ ? answer(unicode::fromUtf8(*e.role_)) : failed(AxError::attributeUnsupported);
  }
  if (name == "AXSubrole") {
    return e.subrole_ ? answer(unicode::fromUtf8(*e.subrole_))
                      : failed(AxError::attributeUnsupported);
  }
  if (name == "AXEnabled") {
    return e.enabled_ ? answer(*e.enabled_) : failed(AxError::attributeUnsupported);
  }
  if (name == "AXEditable") {
    return e.editableFlag_ ? answer(*e.editableFlag_) : failed(AxError::attributeUnsupported);
  }
  if (name == "AXParent") {
    return e.parent_ ? answer(e.parent_->ref()) : failed(AxError::attributeUnsupported);
  }
  if (name == "AXEditableAncestor") {
    return e.editableAncestor_ ? answer(e.editableAncestor_->ref())
                               : failed(AxError::attributeUnsupported);
  }
  if (name == "AXFocusedUIElement") {
    const App* app = e.isSystemWide_ ? frontmost_ : (e.isApplication_ ? e.app_ : nullptr);
    if (!e.isSystemWide_ && !e.isApplication_) return failed(AxError::attributeUnsupported);
    // noValue says that the attribute exists but is empty at the moment, so attributeNames() still
    // lists it; attributeUnsupported would hide it.
    if (!app || !app->focused_ || app->focused_->removed_) return failed(AxError::noValue);
    return answer(app->focused_->ref());
  }
  if (!e.isText_) return failed(AxError::attributeUnsupported);
  const auto size = static_cast<std::int64_t>(e.text_.size());
  if (name == "AXValue") return answer(e.text_);
  if (name == "AXNumberOfCharacters") return answer(size);
  if (name == "AXSelectedText") {
    return answer(e.text_.substr(static_cast<std::size_t>(e.selection_.location),
                                 static_cast<std::size_t>(e.selection_.length)));
  }
  if (name == "AXSelectedTextRange" && e.behaviour_.selectionRange) return answer(e.selection_);
  if (name == "AXSelectedTextMarkerRange" && e.behaviour_.textMarkers) {
    // Both ends round down to a cluster boundary, so a selection that cuts a cluster reports less
    // than it holds: the first unit of a leading two-unit emoji gives two markers of index 0.
    return answer(
        TextMarkerRange{{e.id_, offsetToMarker(e, e.selection_.location)},
                        {e.id_, offsetToMarker(e, e.selection_.location + e.selection_.length)}});
  }
  return failed(AxError::attributeUnsupported);
}

std::optional<std::vector<std::string>> Desktop::attributeNames(ElementRef ref) {
  Element* e = element(ref);
  if (!e) return std::nullopt;
  // One charge pays for the whole list. Failure gives nullopt, which callers can tell from an
  // empty list.
  if (charge(*e) != AxError::success) return std::nullopt;
  std::vector<std::string> names;
  for (const char* name : kKnownAttributes) {
    if (readAttribute(*e, name).error != AxError::attributeUnsupported) names.push_back(name);
  }
  // Overrides can add names outside the table. The search keeps a name already found above from
  // being listed twice.
  for (const auto& [name, o] : e->overrides_) {
    if (o.error != AxError::attributeUnsupported &&
        std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
    }
  }
  return names;
}

AxAnswer Desktop::parameterizedAttribute(ElementRef ref, const std::string& name,
                                         const Value& parameter) {
  Element* e = element(ref);
  if (!e) return failed(AxError::invalidElement);
  if (AxError err = charge(*e); err != AxError::success) return failed(err);
  return readParameterized(*e, name, parameter);
}

AxAnswer Desktop::readParameterized(Element& e, const std::string& name, const Value& parameter) {
  // The parameter is not looked at here, so an overridden question gets the same answer whatever
  // is asked, even with a parameter of the wrong type.
  if (auto it = e.overrides_.find(name); it != e.overrides_.end()) {
    return AxAnswer{it->second.error, it->second.value};
  }
  if (!e.isText_) return failed(AxError::attributeUnsupported);
  const auto size = static_cast<std::int64_t>(e.text_.size());
  if (name == "AXStringForRange") {
    const auto* r = std::get_if<TextRange>(&parameter);
    if (!r) return failed(AxError::illegalArgument);
    // A start past the end is an error, but an overlong length is cut: in a text of five units,
    // {3, 10} reads the last two and {5, 1} reads an empty string.
    if (r->location < 0 || r->length < 0 || r->location > size) {
      return failed(AxError::illegalArgument);
    }
    const TextRange c = clampRange(*r, size);
    return answer(
        e.text_.substr(static_cast<std::size_t>(c.location), static_cast<std::size_t>(c.length)));
  }
  if (!e.behaviour_.textMarkers) return failed(AxError::attributeUnsupported);
  // Taken at the end of the text, this is the number of clusters, so valid markers run from 0 to
  // count inclusive.
  const std::int64_t count = offsetToMarker(e, size);
  auto ownMarker = [&](const TextMarker& m) {
    return m.element == e.id_ && m.index >= 0 && m.index <= count;
  };
  if (name == "AXPreviousTextMarkerForTextMarker" || name == "AXNextTextMarkerForTextMarker") {
    const auto* m = std::get_if<TextMarker>(&parameter);
    if (!m || !ownMarker(*m)) return failed(AxError::illegalArgument);
    const std::int64_t index = m->index + (name == "AXNextTextMarkerForTextMarker" ? 1 : -1);
    // Stepping off either end is an ordinary outcome and gives noValue; a foreign or out-of-range
    // marker was already refused as an illegal argument.
    if (index < 0 || index > count) return failed(AxError::noValue);
    return answer(TextMarker{e.id_, index});
  }
  if (name == "AXStringForTextMarkerRange") {
    // Equal markers pass and read as empty text. ownMarker() also bounds both indexes, so
    // markerToOffset() cannot return -1 below and the casts to unsigned hold.
    const auto* r = std::get_if<TextMarkerRange>(&parameter);
    if (!r || !ownMarker(r->start) || !ownMarker(r->end) || r->start.index > r->end.index) {
      return failed(AxError::illegalArgument);
    }
    const std::int64_t from = markerToOffset(e, r->start.index);
    const std::int64_t to = markerToOffset(e, r->end.index);
    return answer(
        e.text_.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
  }
  return failed(AxError::attributeUnsupported);
}

// --- writes -------------------------------------------------------------------------

bool Desktop::defaultSettable(const Element& e, const std::string& name) const {
  if (!e.isText_) return false;
  if (name == "AXValue") return true;
  if (name == "AXSelectedText") return e.behaviour_.selectedTextSettable;
  if (name == "AXSelectedTextRange") return e.behaviour_.selectionRange;
  if (name == "AXSelectedTextMarkerRange") return e.behaviour_.textMarkers;
  return false;
}

AxAnswer Desktop::isSettable(ElementRef ref, const std::string& name) {
  Element* e = element(ref);
  if (!e) return failed(AxError::invalidElement);
  if (AxError err = charge(*e); err != AxError::success) return failed(err);
  // An explicit entry answers first, even for an attribute the element does not support.
  if (auto it = e->settable_.find(name); it != e->settable_.end()) return answer(it->second);
  if (readAttribute(*e, name).error == AxError::attributeUnsupported) {
    return failed(AxError::attributeUnsupported);
  }
  return answer(defaultSettable(*e, name));
}

AxError Desktop::setAttribute(ElementRef ref, const std::string& name, const Value& value) {
  Element* e = element(ref);
  if (!e) return AxError::invalidElement;
  if (AxError err = charge(*e); err != AxError::success) return err;
  return writeAttribute(*e, name, value);
}

AxError Desktop::writeAttribute(Element& e, const std::string& name, const Value& value) {
  // The same precedence as isSettable(): the element's own entry, then the default. A name marked
  // settable that no branch below handles still ends in attributeUnsupported.
  const auto it = e.settable_.find(name);
  const bool settable = it != e.settable_.end() ? it->second : defaultSettable(e, name);
  if (!settable) return AxError::attributeUnsupported;
  const auto size = static_cast<std::int64_t>(e.text_.size());

  // Shared by both selection writes. A refusal reports failure, while an ignored write reports
  // success and changes nothing, so a caller learns the truth only by reading back.
  auto select = [&](TextRange r) {
    if (e.behaviour_.refuseSelection) return AxError::failure;
    if (e.behaviour_.ignoreSelection) return AxError::success;
    Element* target = &e;
    // With no delay the change happens inside this call. Otherwise it lands later, when
    // changeSelection() clamps it again: {4, 2} becomes {3, 0} if the text has shrunk to three
    // units. The pointer stays usable because removeElement() only marks an element.
    scheduleWorld(e.behaviour_.selectionDelay, [this, target, r] {
      if (!target->removed_) changeSelection(*target, r);
    });
    // The timeout is reported although the selection has been or will be applied, so
    // cannotComplete does not mean that nothing happened.
    return e.behaviour_.selectionTimesOut ? AxError::cannotComplete : AxError::success;
  };

  if (name == "AXSelectedTextRange") {
    const auto* r = std::get_if<TextRange>(&value);
    if (!r || r->location < 0 || r->length < 0 || r->location > size) {
      return AxError::illegalArgument;
    }
    return select(clampRange(*r, size));
  }
  if (name == "AXSelectedTextMarkerRange") {
    const auto* r = std::get_if<TextMarkerRange>(&value);
    if (!r || r->start.element != e.id_ || r->end.element != e.id_) {
      return AxError::illegalArgument;
    }
    const std::int64_t from = markerToOffset(e, r->start.index);
    const std::int64_t to = markerToOffset(e, r->end.index);
    // An index past the end comes back as -1. It fails the first test as a start and the second as
    // an end, since from is then at least 0.
    if (from < 0 || to < from) return AxError::illegalArgument;
    return select({from, to - from});
  }
  if (name == "AXSelectedText") {
    const auto* text = std::get_if<std::u16string>(&value);
    if (!text) return AxError::illegalArgument;
    if (e.behaviour_.refuseWrite) return AxError::failure;
    const std::u16string written = e.behaviour_.rewrite ? e.behaviour_.rewrite(*text) : *text;
    std::u16string next = e.text_;
    // Replaces the selection, or inserts at the caret when it is empty, and leaves the caret after
    // the new text. Writing "all" over {6, 5} in "hello world" gives "hello all" with the caret at
    // 9.
    next.replace(static_cast<std::size_t>(e.selection_.location),
                 static_cast<std::size_t>(e.selection_.length), written);
    changeText(e, std::move(next),
               {e.selection_.location + static_cast<std::int64_t>(written.size()), 0});
    return AxError::success;
  }
  if (name == "AXValue") {
    const auto* text = std::get_if<std::u16string>(&value);
    if (!text) return AxError::illegalArgument;
    if (e.behaviour_.refuseWrite) return AxError::failure;
    changeText(e, *text, {static_cast<std::int64_t>(text->size()), 0});
    return AxError::success;
  }
  return AxError::attributeUnsupported;
}

// --- observers ----------------------------------------------------------------------

std::optional<int> Desktop::createObserver(int pid, ObserverCallback callback) {
  if (!trusted_ || observerCreationFails_ || !application(pid) || !callback) return std::nullopt;
  const int id = nextObserver_++;
  observers_[id] = Observer{pid, std::move(callback), false, {}};
  return id;
}

AxError Desktop::addNotification(int observer, ElementRef ref, const std::string& name) {
  auto it = observers_.find(observer);
  Element* e = element(ref);
  if (it == observers_.end() || !e) return AxError::illegalArgument;
  // An observer serves one process, so an element of another application, or of none, is refused
  // before the call is charged.
  if (!e->app_ || e->app_->pid_ != it->second.pid) return AxError::illegalArgument;
  if (AxError err = charge(*e); err != AxError::success) return err;
  it->second.registrations.insert({e->id_, name});
  return AxError::success;
}

// Needs only the id, not a live element, and is not charged, so registrations can be dropped after
// the element is removed or while the application hangs.
AxError Desktop::removeNotification(int observer, ElementRef ref, const std::string& name) {
  auto it = observers_.find(observer);
  if (it == observers_.end()) return AxError::illegalArgument;
  return it->second.registrations.erase({ref.id, name}) ? AxError::success : AxError::noValue;
}

void Desktop::setObserverAttached(int observer, bool attached) {
  auto it = observers_.find(observer);
  if (it != observers_.end()) it->second.attached = attached;
}

void Desktop::destroyObserver(int observer) {
  observers_.erase(observer);
}

std::size_t Desktop::notificationRegistrations() const {
  std::size_t n = 0;
  for (const auto& [id, o] : observers_) n += o.registrations.size();
  return n;
}

// Only queues a notice for each matching registration. No callback runs here, so code that is
// changing a field is not re-entered halfway.
void Desktop::notify(Element& element, const std::string& name) {
  if (!element.app_) return;
  for (const auto& [id, o] : observers_) {
    if (o.pid == element.app_->pid_ && o.registrations.count({element.id_, name})) {
      notices_.push_back(Notice{id, element.id_, name});
    }
  }
}

}  // namespace kavrin::sim
