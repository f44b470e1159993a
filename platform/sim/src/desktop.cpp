// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/sim/desktop.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "kavrin/core/language_table.h"
#include "kavrin/core/unicode.h"

namespace kavrin::sim {
namespace {

// Nanoseconds keep 6 + 6 + 6 ms exactly equal to 18 ms.
std::int64_t toNanos(double seconds) {
  // Written as a negation so that NaN also becomes 0, along with negative times.
  if (!(seconds > 0)) return 0;
  // A quarter of the maximum leaves room to add the result to the current time without overflow,
  // and gives infinity a finite value.
  if (seconds > 1e9) return std::numeric_limits<std::int64_t>::max() / 4;
  return static_cast<std::int64_t>(std::llround(seconds * 1e9));
}

}  // namespace

// --- Element ------------------------------------------------------------------------

Element& Element::setRole(platform::FieldRole role) {
  role_ = role;
  return *this;
}
Element& Element::setSecret(bool secret) {
  secret_ = secret;
  return *this;
}
Element& Element::setEnabled(std::optional<bool> enabled) {
  enabled_ = enabled;
  return *this;
}
Element& Element::setEditableFlag(std::optional<bool> editable) {
  editableFlag_ = editable;
  return *this;
}
Element& Element::setParent(Element* parent) {
  parent_ = parent;
  return *this;
}
Element& Element::setEditableAncestor(Element* ancestor) {
  editableAncestor_ = ancestor;
  return *this;
}
Element& Element::setBehaviour(FieldBehaviour behaviour) {
  behaviour_ = std::move(behaviour);
  return *this;
}

// Goes through changeText(), so a real change is announced to whoever observes the field. The
// caret defaults to the end and is clamped: position 10 in "abc" becomes 3.
Element& Element::setText(std::u16string_view text, std::optional<std::int64_t> caret) {
  const auto size = static_cast<std::int64_t>(text.size());
  const std::int64_t at = std::clamp<std::int64_t>(caret.value_or(size), 0, size);
  desktop_->changeText(*this, std::u16string(text), {at, 0});
  return *this;
}

Element& Element::setSelection(std::int64_t location, std::int64_t length) {
  desktop_->changeSelection(*this, {location, length});
  return *this;
}

std::string Element::textUtf8() const {
  return unicode::toUtf8(text_);
}

Element& Element::fail(Query query, bool fails) {
  if (fails) {
    failing_.insert(query);
  } else {
    failing_.erase(query);
  }
  return *this;
}
Element& Element::answerSelection(std::optional<TextRange> range) {
  // Kept apart from selection_, so the real selection stays as it was; nullopt removes the
  // scripted answer.
  answeredSelection_ = range;
  return *this;
}

// --- App ----------------------------------------------------------------------------

Element& App::addElement(Element* parent) {
  Element& e = desktop_->newElement(this);
  // Without a given parent the element hangs directly under the application's own element, so a
  // climb through parents ends there.
  e.parent_ = parent ? parent : element_;
  return e;
}

Element& App::addTextField(std::u16string_view text, std::optional<std::int64_t> caret,
                           platform::FieldRole role, Element* parent) {
  Element& e = addElement(parent);
  e.role_ = role;
  e.isText_ = true;
  // Set directly instead of through changeText(): a field being created has not changed, so no
  // notice is sent.
  e.text_ = std::u16string(text);
  const auto size = static_cast<std::int64_t>(e.text_.size());
  e.selection_ = {std::clamp<std::int64_t>(caret.value_or(size), 0, size), 0};
  return e;
}

Element& App::addTextArea(std::u16string_view text, std::optional<std::int64_t> caret,
                          Element* parent) {
  Element& e = addTextField(text, caret, platform::FieldRole::textArea, parent);
  e.behaviour_.multiline = true;
  return e;
}

Element& App::addWebField(std::u16string_view text, std::optional<std::int64_t> caret,
                          double echoDelay, Element* parent) {
  Element& e = addTextField(text, caret, platform::FieldRole::textArea, parent);
  e.behaviour_.multiline = true;
  e.behaviour_.echoDelay = echoDelay;
  return e;
}

Element& App::addPasswordField(Element* parent) {
  Element& e = addTextField(u"", std::nullopt, platform::FieldRole::textField, parent);
  e.secret_ = true;
  return e;
}

// Changes the focus within this application only. Desktop::focus() also brings the application to
// the front.
void App::focus(Element& element) {
  focused_ = &element;
  if (desktop_) desktop_->noteFocusChanged();
}

// --- Desktop: construction ----------------------------------------------------------

std::unique_ptr<Desktop> Desktop::standard() {
  auto d = std::make_unique<Desktop>();
  d->addLayout("xkb:us", "en");
  d->addLayout("xkb:ru", "ru");
  d->setCurrentLayout("xkb:us");
  return d;
}

Element& Desktop::newElement(App* app) {
  auto e = std::make_unique<Element>();
  e->id_ = nextElementId_++;
  e->app_ = app;
  e->desktop_ = this;
  Element& ref = *e;
  // The map owns the element through a pointer, so the returned reference stays valid as more
  // elements are added.
  elements_[ref.id_] = std::move(e);
  return ref;
}

// Still finds removed elements, so callers that need a live one must check removed_ themselves.
Element* Desktop::element(int id) const {
  auto it = elements_.find(id);
  return it == elements_.end() ? nullptr : it->second.get();
}

// The element is marked, not destroyed, because parents, ancestors and delayed changes may still
// point to it. Applications that had it focused are left with no focus.
void Desktop::removeElement(Element& element) {
  element.removed_ = true;
  for (auto& app : apps_) {
    if (app->focused_ == &element) app->focused_ = nullptr;
  }
}

App& Desktop::addApplication(std::optional<std::string> applicationId, std::string name) {
  auto app = std::make_unique<App>();
  app->desktop_ = this;
  app->pid_ = nextPid_++;
  app->applicationId_ = std::move(applicationId);
  app->name_ = std::move(name);
  Element& e = newElement(app.get());
  e.isApplication_ = true;
  // Leaves the application element without an enabled state, so reading AXEnabled from it gives
  // attributeUnsupported.
  e.enabled_.reset();
  app->element_ = &e;
  apps_.push_back(std::move(app));
  App& ref = *apps_.back();
  // The first application added becomes frontmost; later ones do not take over by being added.
  if (!frontmost_) frontmost_ = &ref;
  return ref;
}

App* Desktop::application(int pid) const {
  for (const auto& app : apps_) {
    if (app->pid_ == pid) return app.get();
  }
  return nullptr;
}

void Desktop::setFrontmost(App* app) {
  frontmost_ = app;
}

void Desktop::focus(Element& element) {
  // An element without an application leaves nothing frontmost. The state is complete before
  // noteFocusChanged() runs.
  frontmost_ = element.app_;
  if (element.app_) element.app_->focused_ = &element;
  noteFocusChanged();
}

// --- time ---------------------------------------------------------------------------

double Desktop::now() const {
  return static_cast<double>(now_) / 1e9;
}

Desktop::TaskId Desktop::schedule(double delay, std::function<void()> work, double interval) {
  const TaskId id = nextSeq_++;
  Task task;
  task.seq = id;
  task.interval = toNanos(interval);
  // Repeating work with no delay first runs after one interval, not at once: an interval of 0.5 s
  // starts at 0.5 s, and with a delay of 0.1 s it runs at 0.1 s and 0.6 s. One-time work with no
  // delay is due now but waits for advance().
  task.due = now_ + (task.interval > 0 && delay <= 0 ? task.interval : toNanos(delay));
  task.work = std::move(work);
  tasks_[id] = std::move(task);
  return id;
}

void Desktop::scheduleWorld(double delay, std::function<void()> change) {
  // A change without delay is applied before this returns, so the caller sees it at once. Delayed
  // changes are marked as world tasks, which also run during sleep().
  if (toNanos(delay) == 0) {
    change();
    return;
  }
  const TaskId id = schedule(delay, std::move(change));
  tasks_[id].world = true;
}

bool Desktop::cancel(TaskId task) {
  // Works for repeating tasks after many runs, since the map key stays the same while seq is
  // renewed. One-time work that has started is already gone and gives false.
  return tasks_.erase(task) > 0;
}

bool Desktop::isScheduled(TaskId task) const {
  return tasks_.count(task) > 0;
}

std::size_t Desktop::scheduledCount() const {
  return static_cast<std::size_t>(
      std::count_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return !t.second.world; }));
}

void Desktop::moveTo(std::int64_t time) {
  // The clock never goes back. Work that became due during a sleep() runs late, at the later time.
  now_ = std::max(now_, time);
}

bool Desktop::runNext(std::int64_t until, bool worldOnly) {
  auto best = tasks_.end();
  for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
    const Task& t = it->second;
    if (t.due > until || (worldOnly && !t.world)) continue;
    // Picks the earliest due time, and among equal times the lowest sequence number, so
    // simultaneous tasks run in the order they were scheduled.
    if (best == tasks_.end() || t.due < best->second.due ||
        (t.due == best->second.due && t.seq < best->second.seq)) {
      best = it;
    }
  }
  if (best == tasks_.end()) return false;
  moveTo(best->second.due);
  // Copied because the task may be erased before or during the call, for instance when repeating
  // work cancels itself.
  std::function<void()> work = best->second.work;
  const bool world = best->second.world;
  if (best->second.interval > 0) {
    // Counted from the due time, not from the clock, so a late run does not shift the rhythm: with
    // an interval of 1 s, work due at 2 s but run at 2.4 s is next due at 3 s.
    best->second.due += best->second.interval;
    best->second.seq = nextSeq_++;  // ties with later work go in scheduling order
  } else {
    tasks_.erase(best);
  }
  work();
  // Under sleep() the program is blocked, so the change lands but queued events and notices wait
  // for a later pump().
  if (!worldOnly || !world) pump();
  return true;
}

void Desktop::advance(double seconds) {
  const std::int64_t until = now_ + toNanos(seconds);
  // Delivers what is already queued before time moves, so scheduled work sees its effects.
  pump();
  // Work that keeps scheduling itself for "now" would spin a real main loop too; here it
  // is a test fault, reported instead of hanging the suite.
  constexpr int kRunawayLimit = 1'000'000;
  int ran = 0;
  while (runNext(until, false)) {
    if (++ran > kRunawayLimit) throw std::runtime_error("main queue keeps scheduling work");
  }
  // Reaches the end even when no work was due. If work slept past that point, the later time is
  // kept.
  moveTo(until);
  pump();
}

void Desktop::sleep(double seconds) {
  const std::int64_t until = now_ + toNanos(seconds);
  // Runs only world tasks. The program's own scheduled work that falls due meanwhile stays queued
  // for advance().
  while (runNext(until, true)) {
  }
  moveTo(until);
}

// --- keyboard layouts ---------------------------------------------------------------

LayoutEntry& Desktop::addLayout(LayoutEntry entry) {
  layouts_.push_back(std::move(entry));
  return layouts_.back();
}

LayoutEntry& Desktop::addLayout(std::string id, std::string language) {
  LayoutEntry entry;
  // name is a view into id, so the parsing must finish before id is moved below. "xkb:us(intl)"
  // gives layout "us" and variant "intl"; an id without the prefix leaves both unset.
  if (std::string_view name(id); name.starts_with("xkb:")) {
    name.remove_prefix(4);
    const auto open = name.find('(');
    entry.xkbLayout = std::string(name.substr(0, open));
    if (open != std::string_view::npos && name.ends_with(')')) {
      // The count leaves out both brackets: "us(intl)" has 8 units with the bracket at 2, so 8 - 2
      // - 2 = 4 units are taken from position 3.
      entry.xkbVariant = std::string(name.substr(open + 1, name.size() - open - 2));
    }
  }
  entry.id = std::move(id);
  entry.language = std::move(language);
  return addLayout(std::move(entry));
}

LayoutEntry& Desktop::addInputMethod(std::string id) {
  LayoutEntry entry;
  entry.id = std::move(id);
  entry.inputMethod = true;
  return addLayout(std::move(entry));
}

LayoutEntry* Desktop::layoutEntry(std::string_view id) {
  for (auto& entry : layouts_) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

std::optional<std::vector<const LayoutEntry*>> Desktop::layoutList() const {
  // nullopt stands for a failed query, which differs from an empty list.
  if (layoutListFails_) return std::nullopt;
  std::vector<const LayoutEntry*> list;
  for (const auto& entry : layouts_) {
    if (!entry.inputMethod) list.push_back(&entry);
  }
  return list;
}

const LayoutEntry* Desktop::currentEntry() const {
  if (!currentLayout_) return nullptr;
  for (const auto& entry : layouts_) {
    if (entry.id == *currentLayout_) return &entry;
  }
  return nullptr;
}

// Sets the layout without checks, so it can name an unknown id, after which currentEntry() gives
// nullptr. selectLayout() is the checked way.
void Desktop::setCurrentLayout(std::string_view id) {
  currentLayout_ = std::string(id);
}

bool Desktop::selectLayout(std::string_view id) {
  // Counts attempts, including those refused below.
  ++selections_;
  LayoutEntry* entry = layoutEntry(id);
  if (!entry || entry->inputMethod || !entry->selectable) return false;
  currentLayout_ = std::string(id);
  return true;
}

KeyboardLanguage Desktop::typingLanguage() const {
  const LayoutEntry* entry = currentEntry();
  if (!entry) return KeyboardLanguage::english;
  if (entry->typesAs) return *entry->typesAs;
  const std::u16string lower = unicode::toLower(unicode::fromUtf8(entry->language));
  for (const LanguageInfo& row : languageTable()) {
    // Matches by prefix, so "ru_RU" fits a row with the code "ru". The first fitting row wins,
    // which makes the table's order matter.
    if (lower.starts_with(unicode::fromUtf8(row.code))) return row.language;
  }
  return KeyboardLanguage::english;
}

// --- key grab -----------------------------------------------------------------------

bool Desktop::startGrab(platform::KeyHandler handler) {
  if (grabFails_ || !handler) return false;
  // Replacing the handler of a running grab does not count as another start.
  if (!grab_) ++grabStarts_;
  grab_ = std::move(handler);
  return true;
}

void Desktop::stopGrab() {
  grab_ = nullptr;
}

platform::PressedKey Desktop::pressOf(const Event& event) const {
  platform::PressedKey press;
  press.key = event.keyCode == keys::unicodeText ? 0 : event.keyCode;
  press.modifiers = static_cast<platform::Modifiers>(event.flags);
  if (event.keyCode == keys::returnKey) press.keysym = platform::keysym::kReturn;
  if (event.keyCode == keys::keypadEnter) press.keysym = platform::keysym::kKeypadEnter;
  if (event.text.size() == 1) {
    // Keysyms of Latin-1 characters are their code points; the others are offset.
    const char16_t c = event.text.front();
    // For example, U+00E9 stays 0xE9, while U+0436 becomes 0x01000436.
    press.keysym = c < 0x100 ? c : (0x01000000u | c);
  }
  const platform::Modifiers shortcut = press.shortcutModifiers();
  if (event.keyCode == keys::pause) {
    press.held = shortcut == 0 && !undoKeyTaken_;
    if (shortcut == 0 && undoKeyTaken_) press.key = 0;  // not ours to report as Pause
  } else if (press.boundary()) {
    // Boundary keys are held when no shortcut modifier is down; Alt+Space is the one exception,
    // unless another program has taken it. dispatch() lets only held presses be swallowed.
    press.held = shortcut == 0 || (event.keyCode == keys::space && shortcut == platform::kAlt &&
                                   !searchShortcutTaken_);
  }
  return press;
}

bool Desktop::typeTextAsProgram(int pid, std::u16string_view text) {
  if (typingFails_ || text.empty()) return false;
  // Refuses when the target is no longer in front, so the text cannot land in another application.
  if (!frontmost_ || frontmost_->pid_ != pid) return false;
  postEvent(pid, Event{keys::unicodeText, 0, std::u16string(text), true});
  postEvent(pid, Event{keys::unicodeText, 0, std::u16string(text), false});
  return true;
}

// --- keyboard dispatch --------------------------------------------------------------

void Desktop::postEvent(int pid, Event event) {
  // posted_ keeps the history while postQueue_ holds what is still to deliver. The copy must come
  // before the move on the next line.
  posted_.push_back(event);
  postQueue_.emplace_back(pid, std::move(event));
}

void Desktop::dispatch(Event event, bool posted, int targetPid) {
  // The program's own keys pass the grab unreported.
  if (grab_ && !posted && event.isKeyDown()) {
    const platform::PressedKey press = pressOf(event);
    // Alt+Space held by another program is its own: neither the field's nor ours.
    if (event.keyCode == keys::space && press.shortcutModifiers() == platform::kAlt &&
        searchShortcutTaken_)
      return;
    // A copy: the handler may stop the grab.
    platform::KeyHandler handler = grab_;
    const platform::KeyVerdict verdict = handler(press);
    // A swallow verdict counts only for a held press; for other keys it is ignored and the event
    // is delivered.
    if (press.held && verdict == platform::KeyVerdict::swallow) {
      swallowed_.push_back(event);
      return;
    }
  }
  deliver(event, posted, posted ? targetPid : (frontmost_ ? frontmost_->pid_ : 0));
}

void Desktop::deliver(const Event& event, bool posted, int pid) {
  // Recorded before the target is looked up, so events for a missing application and key releases
  // appear in the record although they edit nothing.
  delivered_.push_back(DeliveredEvent{pid, event, posted});
  App* app = application(pid);
  if (!app || !event.isKeyDown()) return;
  if (Element* field = keyTarget(*app)) applyKey(*field, event, posted);
}

Element* Desktop::keyTarget(const App& app) const {
  // Web content focuses a piece of text inside the editor: the keys edit the editor.
  Element* e = app.focused_;
  // The depth limit ends the climb even if parent links form a loop. A removed element on the way
  // means there is no target.
  for (int depth = 0; e && depth < 16; ++depth) {
    if (e->removed_) return nullptr;
    if (e->isText_) return e;
    e = e->editableAncestor_ ? e->editableAncestor_ : e->parent_;
  }
  return nullptr;
}

std::u16string Desktop::deliveredText() const {
  std::u16string text;
  for (const auto& d : delivered_) {
    // A typed piece arrives as a press and a release with the same text, so counting both would
    // double it.
    if (d.event.isKeyDown()) text += d.event.text;
  }
  return text;
}

void Desktop::pump() {
  // A handler or callback may lead back here. The nested call returns at once, and the outer loop
  // picks up whatever was queued.
  if (pumping_) return;
  pumping_ = true;
  while (true) {
    // Posted events go before notices, and both queues are checked again after each item, so a
    // notice is told only once no posted event is waiting.
    if (!postQueue_.empty()) {
      auto [pid, event] = std::move(postQueue_.front());
      postQueue_.pop_front();
      dispatch(std::move(event), true, pid);
      continue;
    }
    if (!notices_.empty()) {
      const int changed = notices_.front();
      notices_.pop_front();
      // A watch ended or moved on since the change: nothing is told.
      if (!watch_ || watch_->element != changed) continue;
      // Copied because the callback may end or replace the watch, which would destroy the function
      // while it runs.
      std::function<void()> tell = watch_->changed;
      tell();
      continue;
    }
    break;
  }
  pumping_ = false;
}

// --- log ----------------------------------------------------------------------------

void Desktop::log(LogLevel level, std::string_view message, std::string subsystem,
                  std::string category) {
  log_.push_back(
      LogLine{std::move(subsystem), std::move(category), level, std::string(message), now()});
}

std::size_t Desktop::logCount(std::string_view message) const {
  // Counts exact matches of the whole message, whatever the level, subsystem or category.
  return static_cast<std::size_t>(std::count_if(
      log_.begin(), log_.end(), [&](const LogLine& l) { return l.message == message; }));
}

}  // namespace kavrin::sim
