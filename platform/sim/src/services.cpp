// SPDX-License-Identifier: GPL-3.0-or-later
// The platform services answered from the simulated desktop: thin translations between
// the interfaces' handles and values and the model's ids.

#include <map>
#include <tuple>

#include "kavrin/core/unicode.h"
#include "kavrin/sim/desktop.h"

namespace kavrin::sim {
namespace {

using platform::HandleObject;

// Answers the platform interfaces from one Desktop. Handles carry the desktop's address and a
// number instead of a pointer to the element, so each use looks the element up again and a handle
// from another desktop is refused. A field question resolves its handle, pays through charge,
// which can spend simulated time or fail, and then reads the element. Services holds one adapter
// per interface, and the Desktop that owns it hands out references to them, which must not outlive
// it.
struct FieldObject : HandleObject {
  FieldObject(const Desktop* d, int i) : desktop(d), id(i) {}
  const Desktop* desktop;
  int id;
  bool sameAs(const HandleObject& other) const override {
    const auto* o = dynamic_cast<const FieldObject*>(&other);
    return o && o->desktop == desktop && o->id == id;
  }
};

struct IdObject : HandleObject {
  IdObject(const Desktop* d, std::uint64_t i) : desktop(d), id(i) {}
  const Desktop* desktop;
  std::uint64_t id;
  bool sameAs(const HandleObject& other) const override {
    const auto* o = dynamic_cast<const IdObject*>(&other);
    // The exact type must match as well, or a plain IdObject would equal a TimerObject with the
    // same number while the reverse comparison failed.
    return o && o->desktop == desktop && o->id == id && typeid(*o) == typeid(*this);
  }
};
struct TimerObject : IdObject {
  using IdObject::IdObject;
};

// A null object, one of another type or one from another desktop all give nothing, so callers need
// no check of their own.
template <class T>
std::optional<std::uint64_t> idOf(const Desktop* desktop, const HandleObject* object) {
  const auto* o = dynamic_cast<const T*>(object);
  if (!o || o->desktop != desktop) return std::nullopt;
  return o->id;
}

}  // namespace

// --- the focused field ------------------------------------------------------------

class SimFocusedField : public platform::FocusedField {
 public:
  explicit SimFocusedField(Desktop& d) : d_(d) {}

  platform::Field handle(const Element& e) const {
    return platform::Field(std::make_shared<FieldObject>(&d_, e.id()));
  }
  // Null for a handle of another kind or another desktop. Callers must test the result before
  // charge, which takes a reference.
  Element* element(const platform::Field& f) const {
    const auto* o = f.as<FieldObject>();
    if (!o || o->desktop != &d_) return nullptr;
    return d_.element(o->id);
  }

  bool accessGranted() override { return d_.accessibilityTrusted(); }
  bool requestAccess() override {
    if (!d_.accessibilityTrusted()) d_.notePrompt();
    return d_.accessibilityTrusted();
  }

  // The cost lies in fieldOf, which charges once for the application and once for each candidate
  // it examines, at most 17 calls for eight levels with an editable ancestor each. The field
  // returned may be an ancestor of the element that has the focus.
  platform::Field focused(platform::ProcessID pid) override {
    App* app = d_.application(pid);
    Element* e = app ? d_.fieldOf(*app) : nullptr;
    return e ? handle(*e) : platform::Field();
  }

  std::optional<platform::FieldRole> role(const platform::Field& f) override {
    Element* e = element(f);
    if (!e || !d_.charge(*e, Query::role)) return std::nullopt;
    return e->role_;
  }
  bool isEnabled(const platform::Field& f) override {
    Element* e = element(f);
    if (!e) return false;
    // A state that cannot be read is no sign of a disabled field.
    if (!d_.charge(*e, Query::state)) return true;
    // An element that states nothing about being enabled counts as enabled.
    return e->enabled_.value_or(true);
  }
  // False also covers a state that could not be read, so it does not prove that the field is an
  // ordinary one.
  bool isSecret(const platform::Field& f) override {
    Element* e = element(f);
    return e && d_.charge(*e, Query::state) && e->secret_;
  }
  // Looks at behaviour_.editable and not at editableFlag_, so an element that fieldOf accepts for
  // its flag alone can still answer false here.
  bool isEditable(const platform::Field& f) override {
    Element* e = element(f);
    return e && d_.charge(*e, Query::state) && e->isText_ && e->behaviour_.editable;
  }

  std::optional<platform::TextRange> selection(const platform::Field& f) override {
    Element* e = element(f);
    if (!e || !d_.charge(*e, Query::selection) || !e->isText_) return std::nullopt;
    // answeredSelection_ replaces only the answer. Edits keep using selection_, so the reported
    // range and the place where text lands can differ.
    return e->answeredSelection_ ? *e->answeredSelection_ : e->selection_;
  }
  std::optional<std::u16string> text(const platform::Field& f, platform::TextRange r) override {
    Element* e = element(f);
    if (!e || !d_.charge(*e, Query::text) || !e->isText_) return std::nullopt;
    const auto size = static_cast<std::int64_t>(e->text_.size());
    // A start equal to the size is allowed and gives an empty string; a start beyond it is
    // refused.
    if (r.location < 0 || r.length < 0 || r.location > size) return std::nullopt;
    // A range that runs past the end answers what there is.
    const std::int64_t length = std::min(r.length, size - r.location);
    // Five units of text asked for {3, 10} give the last two. Taking the minimum avoids adding
    // location and length, which could overflow for a huge length.
    return e->text_.substr(static_cast<std::size_t>(r.location), static_cast<std::size_t>(length));
  }
  std::optional<std::u16string> wholeText(const platform::Field& f) override {
    Element* e = element(f);
    if (!e || !d_.charge(*e, Query::text) || !e->isText_) return std::nullopt;
    return e->text_;
  }
  // The result is what the application claims, not what happened. selectRange returns true for a
  // field that ignores selections, and false for one that times out although the change is still
  // scheduled. The new selection arrives after selectionDelay, so reading it back at once may show
  // the old one.
  bool select(const platform::Field& f, platform::TextRange r) override {
    Element* e = element(f);
    return e && d_.charge(*e, Query::select) && e->isText_ && d_.selectRange(*e, r);
  }
  // Writes at once, unlike typed keys, which wait for the echo delay. The field's rewrite hook may
  // store something other than the replacement, and the result is still true.
  bool replaceSelection(const platform::Field& f, std::u16string_view replacement) override {
    Element* e = element(f);
    return e && d_.charge(*e, Query::replace) && e->isText_ && d_.replaceSelection(*e, replacement);
  }

  bool watchText(const platform::Field& f,
                 std::function<void(const platform::Field&)> changed) override {
    Element* e = element(f);
    // There is one watch per desktop, and the old one goes first: a call that then fails leaves
    // nothing watched.
    d_.watch_.reset();
    if (!e || !changed || d_.watchFails_ || !e->isText_ || !d_.charge(*e, std::nullopt))
      return false;
    // The callback keeps its own copy of the handle and passes it back, so the caller is told with
    // the handle it gave.
    d_.watch_ = Desktop::Watch{e->id(), [changed, f] { changed(f); }};
    return true;
  }
  void unwatchText() override { d_.watch_.reset(); }

  bool setFocusChangeHandler(std::function<void()> handler) override {
    if (!d_.reportsFocusChanges()) return false;
    d_.setFocusChangeHandler(std::move(handler));
    return true;
  }

 private:
  Desktop& d_;
};

// --- keyboard layouts ---------------------------------------------------------------

class SimLayouts : public platform::Layouts {
 public:
  explicit SimLayouts(Desktop& d) : d_(d) {}

  std::optional<std::vector<platform::Layout>> list() override {
    // No list at all is kept apart from an empty one: the first means the layouts could not be
    // read.
    auto entries = d_.layoutList();
    if (!entries) return std::nullopt;
    std::vector<platform::Layout> out;
    for (const LayoutEntry* entry : *entries) out.push_back(layoutOf(*entry));
    return out;
  }
  std::optional<platform::Layout> current() override {
    const LayoutEntry* entry = d_.currentEntry();
    // An active input method is reported as no current layout, even though an entry exists.
    if (!entry || entry->inputMethod) return std::nullopt;
    return layoutOf(*entry);
  }
  bool select(std::string_view id) override { return d_.selectLayout(id); }

 private:
  static platform::Layout layoutOf(const LayoutEntry& entry) {
    return platform::Layout{entry.id, entry.xkbLayout, entry.xkbVariant, entry.language};
  }
  Desktop& d_;
};

// --- key grab -----------------------------------------------------------------------

class SimKeyGrab : public platform::KeyGrab {
 public:
  explicit SimKeyGrab(Desktop& d) : d_(d) {}

  bool start(platform::KeyHandler handler) override { return d_.startGrab(std::move(handler)); }
  void stop() override { d_.stopGrab(); }
  bool running() const override { return d_.grabRunning(); }
  // Without a running grab the answer is true whether or not the shortcut is taken; it is false
  // only for a running grab that finds it taken.
  bool claimSearchShortcut() override { return !d_.grabRunning() || !d_.searchShortcutTaken(); }
  bool typeText(platform::ProcessID target, std::u16string_view text) override {
    return d_.typeTextAsProgram(target, text);
  }

 private:
  Desktop& d_;
};

// --- workspace, queue, log ----------------------------------------------------------

class SimWorkspace : public platform::Workspace {
 public:
  explicit SimWorkspace(Desktop& d) : d_(d) {}
  std::optional<platform::RunningApplication> frontmostApplication() override {
    const App* app = d_.frontmost();
    if (!app) return std::nullopt;
    return platform::RunningApplication{app->applicationId(), app->pid()};
  }
  std::optional<std::string> ownApplicationId() override { return d_.ownApplicationId(); }
  bool secureInputActive() override { return d_.secureInput(); }

 private:
  Desktop& d_;
};

class SimMainQueue : public platform::MainQueue {
 public:
  explicit SimMainQueue(Desktop& d) : d_(d) {}
  void async(std::function<void()> block) override { d_.schedule(0, std::move(block)); }
  void asyncAfter(double delaySeconds, std::function<void()> block) override {
    d_.schedule(delaySeconds, std::move(block));
  }
  void asyncAfter(double delaySeconds, platform::WorkItemPtr item) override {
    if (!item) return;
    d_.schedule(delaySeconds, [item] { item->perform(); });
  }
  platform::Timer scheduledRepeatingTimer(double intervalSeconds,
                                          std::function<void()> block) override {
    // The interval is passed both as the first delay and as the repeat period, so a 0.5 second
    // timer first fires after 0.5 seconds, not immediately.
    const auto id = d_.schedule(intervalSeconds, std::move(block), intervalSeconds);
    return platform::Timer(std::make_shared<TimerObject>(&d_, id));
  }
  void invalidate(const platform::Timer& timer) override {
    // A timer that is empty or belongs to another desktop is ignored.
    if (auto id = idOf<TimerObject>(&d_, timer.get())) d_.cancel(*id);
  }
  double now() override { return d_.now(); }
  void sleep(double seconds) override { d_.sleep(seconds); }

 private:
  Desktop& d_;
};

class SimLog : public platform::Log {
 public:
  explicit SimLog(Desktop& d) : d_(d) {}
  void write(const platform::LogHandle& handle, platform::LogLevel level,
             platform::FixedMessage message) override {
    d_.log(level, message.text(), handle.subsystem, handle.category);
  }

 private:
  Desktop& d_;
};

// --- the desktop's services ---------------------------------------------------------

struct Desktop::Services {
  // The Desktop is still under construction here, so the adapters may store the reference but must
  // not call through it yet.
  explicit Services(Desktop& d) : field(d), sources(d), keys(d), workspace(d), queue(d), log(d) {}
  SimFocusedField field;
  SimLayouts sources;
  SimKeyGrab keys;
  SimWorkspace workspace;
  SimMainQueue queue;
  SimLog log;
  SimSpellChecker spell;
};

Desktop::Desktop() : services_(std::make_unique<Services>(*this)) {}

// Defined here because the unique_ptr needs the complete Services type to destroy it.
Desktop::~Desktop() = default;

platform::FocusedField& Desktop::accessibility() {
  return services_->field;
}
platform::Layouts& Desktop::layouts() {
  return services_->sources;
}
platform::KeyGrab& Desktop::keyGrab() {
  return services_->keys;
}
platform::Workspace& Desktop::workspace() {
  return services_->workspace;
}
platform::MainQueue& Desktop::mainQueue() {
  return services_->queue;
}
platform::Log& Desktop::logService() {
  return services_->log;
}

SimSpellChecker& Desktop::spellChecker() {
  return services_->spell;
}

platform::Platform Desktop::platform() {
  return platform(services_->spell);
}

// Swaps in the caller's spell checker; the other six services remain this desktop's own.
platform::Platform Desktop::platform(platform::SpellChecker& spell) {
  return platform::Platform{
      services_->field, services_->sources, services_->keys, services_->workspace, spell,
      services_->queue, services_->log};
}

platform::Field Desktop::handle(const Element& element) {
  return services_->field.handle(element);
}

Element* Desktop::element(const platform::Field& handle) const {
  return services_->field.element(handle);
}

}  // namespace kavrin::sim
