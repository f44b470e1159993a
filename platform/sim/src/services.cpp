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

struct ElementObject : HandleObject {
  ElementObject(const Desktop* d, int i) : desktop(d), id(i) {}
  const Desktop* desktop;
  int id;
  bool sameAs(const HandleObject& other) const override {
    const auto* o = dynamic_cast<const ElementObject*>(&other);
    return o && o->desktop == desktop && o->id == id;
  }
};

struct MarkerObject : HandleObject {
  MarkerObject(const Desktop* d, TextMarker m) : desktop(d), marker(m) {}
  const Desktop* desktop;
  TextMarker marker;
  bool sameAs(const HandleObject& other) const override {
    const auto* o = dynamic_cast<const MarkerObject*>(&other);
    return o && o->desktop == desktop && o->marker == marker;
  }
};

struct IdObject : HandleObject {
  IdObject(const Desktop* d, std::uint64_t i) : desktop(d), id(i) {}
  const Desktop* desktop;
  std::uint64_t id;
  bool sameAs(const HandleObject& other) const override {
    const auto* o = dynamic_cast<const IdObject*>(&other);
    return o && o->desktop == desktop && o->id == id && typeid(*o) == typeid(*this);
  }
};
struct ObserverObject : IdObject {
  using IdObject::IdObject;
};
struct TimerObject : IdObject {
  using IdObject::IdObject;
};

template <class T>
std::optional<std::uint64_t> idOf(const Desktop* desktop, const HandleObject* object) {
  const auto* o = dynamic_cast<const T*>(object);
  if (!o || o->desktop != desktop) return std::nullopt;
  return o->id;
}

}  // namespace

// --- value translation --------------------------------------------------------------

class Translator {
 public:
  explicit Translator(Desktop& d) : d_(d) {}

  platform::AXElement element(ElementRef ref) const {
    return platform::AXElement(std::make_shared<ElementObject>(&d_, ref.id));
  }
  std::optional<ElementRef> ref(const platform::AXElement& e) const {
    const auto* o = e.as<ElementObject>();
    if (!o || o->desktop != &d_) return std::nullopt;
    return ElementRef{o->id};
  }
  platform::TextMarker marker(TextMarker m) const {
    return platform::TextMarker(std::make_shared<MarkerObject>(&d_, m));
  }
  std::optional<TextMarker> marker(const platform::TextMarker& m) const {
    const auto* o = m.as<MarkerObject>();
    if (!o || o->desktop != &d_) return std::nullopt;
    return o->marker;
  }

  platform::AXValue out(const Value& v) const {
    struct Visitor {
      const Translator& t;
      platform::AXValue operator()(std::monostate) const { return std::monostate{}; }
      platform::AXValue operator()(bool b) const { return b; }
      platform::AXValue operator()(std::int64_t i) const { return i; }
      platform::AXValue operator()(const std::u16string& s) const { return s; }
      platform::AXValue operator()(ElementRef r) const { return t.element(r); }
      platform::AXValue operator()(const std::vector<ElementRef>& list) const {
        std::vector<platform::AXElement> out;
        for (auto r : list) out.push_back(t.element(r));
        return out;
      }
      platform::AXValue operator()(TextRange r) const {
        return platform::AXRange{r.location, r.length};
      }
      platform::AXValue operator()(TextMarker m) const { return t.marker(m); }
      platform::AXValue operator()(const TextMarkerRange& r) const {
        return platform::TextMarkerRange{t.marker(r.start), t.marker(r.end)};
      }
    };
    return std::visit(Visitor{*this}, v);
  }

  // None for handles another backend made.
  std::optional<Value> in(const platform::AXValue& v) const {
    struct Visitor {
      const Translator& t;
      std::optional<Value> operator()(std::monostate) const { return Value{}; }
      std::optional<Value> operator()(bool b) const { return Value{b}; }
      std::optional<Value> operator()(std::int64_t i) const { return Value{i}; }
      std::optional<Value> operator()(const std::u16string& s) const { return Value{s}; }
      std::optional<Value> operator()(const platform::AXRange& r) const {
        return Value{TextRange{r.location, r.length}};
      }
      std::optional<Value> operator()(const platform::AXElement& e) const {
        auto r = t.ref(e);
        return r ? std::optional<Value>(Value{*r}) : std::nullopt;
      }
      std::optional<Value> operator()(const std::vector<platform::AXElement>& list) const {
        std::vector<ElementRef> refs;
        for (const auto& e : list) {
          auto r = t.ref(e);
          if (!r) return std::nullopt;
          refs.push_back(*r);
        }
        return Value{refs};
      }
      std::optional<Value> operator()(const platform::TextMarker& m) const {
        auto s = t.marker(m);
        return s ? std::optional<Value>(Value{*s}) : std::nullopt;
      }
      std::optional<Value> operator()(const platform::TextMarkerRange& r) const {
        auto a = t.marker(r.start);
        auto b = t.marker(r.end);
        if (!a || !b) return std::nullopt;
        return Value{TextMarkerRange{*a, *b}};
      }
    };
    return std::visit(Visitor{*this}, v);
  }

 private:
  Desktop& d_;
};

// --- accessibility ------------------------------------------------------------------

class SimAccessibility : public platform::Accessibility {
 public:
  explicit SimAccessibility(Desktop& d) : d_(d), t_(d) {}

  bool isProcessTrusted() override { return d_.accessibilityTrusted(); }
  bool isProcessTrustedWithPrompt(bool prompt) override {
    if (prompt && !d_.accessibilityTrusted()) d_.notePrompt();
    return d_.accessibilityTrusted();
  }
  platform::AXElement createApplication(platform::ProcessID pid) override {
    App* app = d_.application(pid);
    return app ? t_.element(app->element().ref()) : platform::AXElement();
  }
  platform::AXElement createSystemWide() override { return t_.element(d_.systemWide().ref()); }

  // The model keeps roles as its element names ("AXTextField", "AXWindow"...).
  std::optional<platform::ElementRole> role(const platform::AXElement& element) override {
    auto r = t_.ref(element);
    if (!r) return std::nullopt;
    AxAnswer a = d_.attribute(*r, "AXRole");
    if (!a.ok()) return std::nullopt;
    const auto* name = std::get_if<std::u16string>(&a.value);
    if (!name) return platform::ElementRole::other;
    if (*name == u"AXTextField") return platform::ElementRole::textField;
    if (*name == u"AXTextArea") return platform::ElementRole::textArea;
    if (*name == u"AXSearchField") return platform::ElementRole::searchField;
    if (*name == u"AXComboBox") return platform::ElementRole::comboBox;
    return platform::ElementRole::other;
  }
  bool isSecret(const platform::AXElement& element) override {
    auto r = t_.ref(element);
    if (!r) return false;
    AxAnswer a = d_.attribute(*r, "AXSubrole");
    const auto* name = a.ok() ? std::get_if<std::u16string>(&a.value) : nullptr;
    return name && unicode::toLower(*name).find(u"secure") != std::u16string::npos;
  }
  bool setMessagingTimeout(const platform::AXElement& element, double seconds) override {
    auto r = t_.ref(element);
    return r && d_.setMessagingTimeout(*r, seconds);
  }

  std::optional<platform::AXValue> copyAttributeValue(const platform::AXElement& element,
                                                      std::string_view attribute) override {
    auto r = t_.ref(element);
    if (!r) return std::nullopt;
    AxAnswer a = d_.attribute(*r, std::string(attribute));
    if (!a.ok()) return std::nullopt;
    return t_.out(a.value);
  }
  std::optional<platform::AXValue> copyParameterizedAttributeValue(
      const platform::AXElement& element, std::string_view attribute,
      const platform::AXValue& parameter) override {
    auto r = t_.ref(element);
    auto p = t_.in(parameter);
    if (!r || !p) return std::nullopt;
    AxAnswer a = d_.parameterizedAttribute(*r, std::string(attribute), *p);
    if (!a.ok()) return std::nullopt;
    return t_.out(a.value);
  }
  std::optional<std::vector<std::string>> copyAttributeNames(
      const platform::AXElement& element) override {
    auto r = t_.ref(element);
    if (!r) return std::nullopt;
    return d_.attributeNames(*r);
  }
  std::optional<bool> isAttributeSettable(const platform::AXElement& element,
                                          std::string_view attribute) override {
    auto r = t_.ref(element);
    if (!r) return std::nullopt;
    AxAnswer a = d_.isSettable(*r, std::string(attribute));
    if (!a.ok()) return std::nullopt;
    const bool* b = std::get_if<bool>(&a.value);
    return b ? std::optional<bool>(*b) : std::nullopt;
  }
  bool setAttributeValue(const platform::AXElement& element, std::string_view attribute,
                         const platform::AXValue& value) override {
    auto r = t_.ref(element);
    auto v = t_.in(value);
    return r && v && d_.setAttribute(*r, std::string(attribute), *v) == AxError::success;
  }

  platform::AXObserver createObserver(platform::ProcessID pid,
                                      platform::AXObserverCallback callback) override {
    if (!callback) return {};
    // The id is known only once created; the callback looks it up through a shared slot.
    auto self = std::make_shared<std::uint64_t>(0);
    auto id = d_.createObserver(pid, [this, callback, self](ElementRef e, const std::string& n) {
      auto it = refcons_.find({*self, e.id, n});
      void* refcon = it == refcons_.end() ? nullptr : it->second;
      callback(platform::AXObserver(std::make_shared<ObserverObject>(&d_, *self)), t_.element(e), n,
               refcon);
    });
    if (!id) return {};
    *self = static_cast<std::uint64_t>(*id);
    return platform::AXObserver(std::make_shared<ObserverObject>(&d_, *self));
  }
  bool addNotification(const platform::AXObserver& observer, const platform::AXElement& element,
                       std::string_view notification, void* refcon) override {
    auto o = idOf<ObserverObject>(&d_, observer.get());
    auto r = t_.ref(element);
    if (!o || !r) return false;
    const std::string name(notification);
    if (d_.addNotification(static_cast<int>(*o), *r, name) != AxError::success) return false;
    refcons_[{*o, r->id, name}] = refcon;
    return true;
  }
  bool removeNotification(const platform::AXObserver& observer, const platform::AXElement& element,
                          std::string_view notification) override {
    auto o = idOf<ObserverObject>(&d_, observer.get());
    auto r = t_.ref(element);
    if (!o || !r) return false;
    const std::string name(notification);
    refcons_.erase({*o, r->id, name});
    return d_.removeNotification(static_cast<int>(*o), *r, name) == AxError::success;
  }
  void addObserverToMainRunLoop(const platform::AXObserver& observer) override {
    if (auto o = idOf<ObserverObject>(&d_, observer.get())) {
      d_.setObserverAttached(static_cast<int>(*o), true);
    }
  }
  void removeObserverFromMainRunLoop(const platform::AXObserver& observer) override {
    if (auto o = idOf<ObserverObject>(&d_, observer.get())) {
      d_.setObserverAttached(static_cast<int>(*o), false);
    }
  }
  bool setFocusChangeHandler(std::function<void()> handler) override {
    if (!d_.reportsFocusChanges()) return false;
    d_.setFocusChangeHandler(std::move(handler));
    return true;
  }

  const Translator& translator() const { return t_; }

 private:
  Desktop& d_;
  Translator t_;
  std::map<std::tuple<std::uint64_t, int, std::string>, void*> refcons_;
};

// --- keyboard layouts ---------------------------------------------------------------

class SimLayouts : public platform::Layouts {
 public:
  explicit SimLayouts(Desktop& d) : d_(d) {}

  std::optional<std::vector<platform::Layout>> list() override {
    auto entries = d_.layoutList();
    if (!entries) return std::nullopt;
    std::vector<platform::Layout> out;
    for (const LayoutEntry* entry : *entries) out.push_back(layoutOf(*entry));
    return out;
  }
  std::optional<platform::Layout> current() override {
    const LayoutEntry* entry = d_.currentEntry();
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
    const auto id = d_.schedule(intervalSeconds, std::move(block), intervalSeconds);
    return platform::Timer(std::make_shared<TimerObject>(&d_, id));
  }
  void invalidate(const platform::Timer& timer) override {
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
  explicit Services(Desktop& d) : ax(d), sources(d), keys(d), workspace(d), queue(d), log(d) {}
  SimAccessibility ax;
  SimLayouts sources;
  SimKeyGrab keys;
  SimWorkspace workspace;
  SimMainQueue queue;
  SimLog log;
  SimSpellChecker spell;
};

Desktop::Desktop() : services_(std::make_unique<Services>(*this)) {
  Element& e = newElement(nullptr);
  e.isSystemWide_ = true;
  e.role_ = "AXSystemWide";
  e.enabled_.reset();
  systemWide_ = &e;
}

Desktop::~Desktop() = default;

platform::Accessibility& Desktop::accessibility() {
  return services_->ax;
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

platform::Platform Desktop::platform(platform::SpellChecker& spell) {
  return platform::Platform{
      services_->ax, services_->sources, services_->keys, services_->workspace,
      spell,         services_->queue,   services_->log};
}

platform::AXElement Desktop::handle(const Element& element) {
  return services_->ax.translator().element(element.ref());
}

Element* Desktop::element(const platform::AXElement& handle) const {
  auto r = services_->ax.translator().ref(handle);
  return r ? element(*r) : nullptr;
}

}  // namespace kavrin::sim
