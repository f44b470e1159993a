#include "kavrin/linux/atspi_accessibility.h"

#include <atspi/atspi.h>
#include <gio/gio.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_map>

#include "accessibility_bus_switch.h"
#include "application_quarantine.h"
#include "kavrin/base/utf.h"
#include "kavrin/linux/x_key_tap.h"

namespace kavrin::linux_desktop {

// ---------------------------------------------------------------------------------------
// Elements

namespace {

using platform::AXElement;
using platform::AXRange;
using platform::AXValue;
namespace ax = platform::ax;

enum class ElementKind { systemWide, application, object };

// Owns one reference of a GObject (an accessible, a state set, an application).
struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GObjectRef {
  AtspiAccessible* object = nullptr;
  explicit GObjectRef(AtspiAccessible* adopted = nullptr) : object(adopted) {}
  ~GObjectRef() {
    if (object) g_object_unref(object);
  }
  GObjectRef(const GObjectRef&) = delete;
  GObjectRef& operator=(const GObjectRef&) = delete;
};

class Element final : public platform::HandleObject {
 public:
  Element(ElementKind kind, AtspiAccessible* adopted, platform::ProcessID pid = 0)
      : kind(kind), ref(adopted), pid(pid) {}
  bool sameAs(const HandleObject& other) const override {
    auto* o = dynamic_cast<const Element*>(&other);
    if (!o || o->kind != kind) return false;
    if (kind == ElementKind::systemWide) return true;
    if (kind == ElementKind::application) return o->pid == pid;
    if (ref.object == o->ref.object) return true;
    auto* a = ATSPI_OBJECT(ref.object);
    auto* b = ATSPI_OBJECT(o->ref.object);
    if (!a || !b || !a->app || !b->app || !a->path || !b->path) return false;
    return std::strcmp(a->path, b->path) == 0 && a->app->bus_name && b->app->bus_name &&
           std::strcmp(a->app->bus_name, b->app->bus_name) == 0;
  }
  AtspiAccessible* get() const { return ref.object; }

  ElementKind kind;
  GObjectRef ref;
  platform::ProcessID pid;
};

AXElement wrap(AtspiAccessible* adopted) {
  if (!adopted) return {};
  return AXElement(std::make_shared<Element>(ElementKind::object, adopted));
}

AXElement wrapBorrowed(AtspiAccessible* borrowed) {
  if (!borrowed) return {};
  g_object_ref(borrowed);
  return wrap(borrowed);
}

const Element* objectOf(const AXElement& element) {
  auto* e = element.as<Element>();
  return e && e->kind == ElementKind::object && e->get() ? e : nullptr;
}

std::string busName(AtspiAccessible* object) {
  auto* o = ATSPI_OBJECT(object);
  return o && o->app && o->app->bus_name ? o->app->bus_name : std::string();
}

bool hasInterface(AtspiAccessible* object, const char* name) {
  GArray* names = atspi_accessible_get_interfaces(object);
  if (!names) return false;
  bool found = false;
  for (guint i = 0; i < names->len && !found; ++i) {
    found = std::strcmp(g_array_index(names, gchar*, i), name) == 0;
  }
  for (guint i = 0; i < names->len; ++i) g_free(g_array_index(names, gchar*, i));
  g_array_free(names, TRUE);
  return found;
}

struct Observer;

struct Registration {
  AXElement element;
  void* refcon = nullptr;
};

struct Observer final : platform::HandleObject {
  platform::ProcessID pid = 0;
  platform::AXObserverCallback callback = nullptr;
  std::vector<Registration> registrations;
  bool delivering = false;
};

}  // namespace

// ---------------------------------------------------------------------------------------

struct AtspiAccessibility::Impl {
  bool initialised = false;
  AtspiEventListener* focusListener = nullptr;
  AtspiEventListener* textListener = nullptr;
  AXElement focused;
  bool focusedSecure = false;
  std::optional<platform::ProcessID> focusedPid;
  std::vector<std::weak_ptr<Observer>> observers;
  // Applications that stopped answering. A stopped process must not cost a held key more
  // than one timeout.
  ApplicationQuarantine quarantined;
  std::map<std::string, TextUnit> units;
  // Chromium reads offsets in code points but takes a selection in UTF-16 units (its
  // caret in code points): a character outside the Basic Multilingual Plane before the
  // word shifts a selection by one otherwise. It still checks the range against its
  // length in code points, so a word at the very end of such a text cannot be selected
  // at all; the browser path then leaves the field alone.
  std::map<std::string, bool> writesInUtf16;

  static constexpr int kTimeoutMs = 20;
  // A call that took two thirds of the timeout is taken as an application that stopped
  // answering (a live one answers in well under a millisecond).
  static constexpr gint64 kSilentTimeoutUs = kTimeoutMs * 1000 * 2 / 3;
  // A held key waits on every round trip to the application, so what cannot change
  // (role, interfaces) is asked once per element, and what rarely changes (states,
  // the text before a position) is kept for a few milliseconds: one correction's worth.
  static constexpr gint64 kStatesValidUs = 20'000;
  static constexpr gint64 kPrefixValidUs = 5'000;

  struct Info {
    std::optional<AtspiRole> role;
    int interfaces = -1;  // bit 0: Text, bit 1: EditableText
    std::uint64_t states = 0;
    gint64 statesAt = 0;
    std::string prefix;     // the text from offset 0, in UTF-8
    int prefixLength = -1;  // its length in code points; -1 when not kept
    gint64 prefixAt = 0;
    bool emptyPastEnd = false;  // a read that runs past the end answers nothing
  };
  std::unordered_map<std::string, Info> info;
  // Whether a boundary key is held: only then is anything but role and interfaces kept
  // (nobody is typing, the field only changes by this program's own edits).
  bool held = false;
  // The field with the keyboard did not show the typed word within the wait of this held
  // key: it is left alone until the key is released.
  bool fieldBehind = false;
  AccessibilityBusSwitch busSwitch;

  static std::string keyOf(AtspiAccessible* object) {
    auto* o = ATSPI_OBJECT(object);
    std::string key = busName(object);
    key += '\n';
    if (o && o->path) key += o->path;
    return key;
  }

  Info& infoOf(AtspiAccessible* object) {
    if (info.size() > 4096) info.clear();
    return info[keyOf(object)];
  }

  // The text around the caret of a held boundary, read once: the word before it, the
  // character after it and the check before the edit all come from it.
  struct Window {
    std::string key;
    int start = 0;
    int end = 0;
    std::u32string points;  // code-point toolkits
    std::u16string units;   // UTF-16 toolkits
    bool utf16 = false;
    bool toEnd = false;  // the text ends at `end`
    gint64 at = 0;
    bool valid = false;
  };
  Window window;
  static constexpr gint64 kWindowValidUs = 5'000;

  // `asked`: the end of the read; an answer that stops before it ends at the end of the
  // text.
  void keepWindow(AtspiAccessible* object, int start, const std::string& utf8, TextUnit unit,
                  int asked) {
    window.key = keyOf(object);
    window.start = start;
    window.utf16 = unit == TextUnit::utf16;
    window.points = utf::utf8ToUtf32(utf8);
    window.units = utf::utf8ToUtf16(utf8);
    window.end =
        start + static_cast<int>(window.utf16 ? window.units.size() : window.points.size());
    window.toEnd = window.end < asked;
    window.at = g_get_monotonic_time();
    window.valid = true;
    if (start == 0 && !window.utf16) keepPrefix(object, utf8, window.toEnd);
  }

  // The text from offset 0 as just read in this held key (code-point toolkits convert
  // offsets with it).
  void keepPrefix(AtspiAccessible* object, std::string utf8, bool toEnd) {
    if (!held) return;
    Info& i = infoOf(object);
    i.prefixLength =
        toEnd ? std::numeric_limits<int>::max()
              : static_cast<int>(g_utf8_strlen(utf8.c_str(), static_cast<gssize>(utf8.size())));
    i.prefix = std::move(utf8);
    i.prefixAt = g_get_monotonic_time();
  }

  // The first `length` code points of the kept prefix, when it holds that many.
  std::optional<std::string> keptPrefix(AtspiAccessible* object, int length) {
    auto it = info.find(keyOf(object));
    if (!held || it == info.end() || it->second.prefixLength < length || length < 0)
      return std::nullopt;
    if (g_get_monotonic_time() - it->second.prefixAt > kPrefixValidUs) return std::nullopt;
    const std::string& p = it->second.prefix;
    if (g_utf8_strlen(p.c_str(), static_cast<gssize>(p.size())) < length) return std::nullopt;
    const char* begin = p.c_str();
    const char* cut = g_utf8_offset_to_pointer(begin, length);
    return std::string(begin, cut);
  }

  // The text the window holds from `position` to its end, in UTF-8, and its length in
  // native units: what an edit that ends at `position` must leave after its insertion.
  // Only an expectation to check a read against, never an answer, so its age does not
  // matter while the key is held (any change of the text forgets the window).
  struct Tail {
    std::string utf8;
    int length = 0;
    bool toEnd = false;  // nothing follows it in the field
  };
  std::optional<Tail> tailAfter(AtspiAccessible* object, int position) {
    if (!held || !window.valid || window.key != keyOf(object)) return std::nullopt;
    if (position < window.start || position > window.end) return std::nullopt;
    auto from = static_cast<std::size_t>(position - window.start);
    Tail tail;
    tail.toEnd = window.toEnd;
    if (window.utf16) {
      std::u16string units = window.units.substr(from);
      // Never half a surrogate pair: the read after the edit would not match it.
      if (!units.empty() && units.back() >= 0xD800 && units.back() < 0xDC00) {
        units.pop_back();
        tail.toEnd = false;
      }
      if (!units.empty() && units.front() >= 0xDC00 && units.front() < 0xE000) return std::nullopt;
      tail.length = static_cast<int>(units.size());
      tail.utf8 = utf::utf16ToUtf8(units);
    } else {
      std::u32string points = window.points.substr(from);
      tail.length = static_cast<int>(points.size());
      for (char32_t c : points) utf::appendUtf8(tail.utf8, c);
    }
    // Nothing known after the position and more text may follow: no check at all.
    if (tail.length == 0 && !tail.toEnd) return std::nullopt;
    return tail;
  }

  // The text of [start, end) in native offsets from the window, when it holds it.
  std::optional<std::u16string> fromWindow(AtspiAccessible* object, int start, int end) {
    if (!held || !window.valid || g_get_monotonic_time() - window.at > kWindowValidUs) {
      return std::nullopt;
    }
    if (start < window.start || end < start) return std::nullopt;
    // Past the end of the text the toolkit answers what there is: so does the window.
    if (end > window.end) {
      if (!window.toEnd || start > window.end) return std::nullopt;
      end = window.end;
    }
    if (window.key != keyOf(object)) return std::nullopt;
    auto from = static_cast<std::size_t>(start - window.start);
    auto count = static_cast<std::size_t>(end - start);
    if (window.utf16) return window.units.substr(from, count);
    return utf::utf32ToUtf16(window.points.substr(from, count));
  }

  void forgetText(AtspiAccessible* object) {
    auto it = info.find(keyOf(object));
    if (it != info.end()) it->second.prefixLength = -1;
    window.valid = false;
    knownSelection.valid = false;
  }

  int interfacesOf(AtspiAccessible* object) {
    Info& i = infoOf(object);
    if (i.interfaces < 0) {
      if (!available(object)) return 0;
      gint64 before = g_get_monotonic_time();
      int bits = hasInterface(object, "Text") ? 1 : 0;
      if (g_get_monotonic_time() - before >= kSilentTimeoutUs) {
        quarantine(object);  // no error is reported here either
        return 0;
      }
      bits |= hasInterface(object, "EditableText") ? 2 : 0;
      i.interfaces = bits;
    }
    return i.interfaces;
  }
  bool isText(AtspiAccessible* object) { return interfacesOf(object) & 1; }
  bool isEditableText(AtspiAccessible* object) { return interfacesOf(object) & 2; }

  bool available(AtspiAccessible* object) {
    quarantined.startCall();
    return quarantined.available(busName(object));
  }

  void quarantine(AtspiAccessible* object) { quarantined.quarantine(busName(object)); }

  // Takes the error of a call: true when there was none. A timeout quarantines the
  // application.
  bool ok(AtspiAccessible* object, GError* error) {
    bool timedOut = error && quarantined.isTimeout(error, kSilentTimeoutUs);
    quarantined.startCall();  // the next call is timed from here
    if (!error) return true;
    if (timedOut) quarantine(object);
    g_error_free(error);
    return false;
  }

  TextUnit unitOf(AtspiAccessible* object) {
    std::string bus = busName(object);
    auto it = units.find(bus);
    if (it != units.end()) return it->second;
    GError* error = nullptr;
    GObjectPtr<AtspiAccessible> application(atspi_accessible_get_application(object, &error));
    if (!ok(object, error) || !application) return TextUnit::codePoints;
    g_autofree gchar* name = atspi_accessible_get_toolkit_name(application.get(), &error);
    if (!ok(object, error) || !name) return TextUnit::codePoints;  // asked again next time
    TextUnit unit = g_ascii_strcasecmp(name, "Qt") == 0 ? TextUnit::utf16 : TextUnit::codePoints;
    writesInUtf16[bus] = unit == TextUnit::utf16 || g_ascii_strcasecmp(name, "Chromium") == 0;
    units[bus] = unit;
    return unit;
  }

  // The offset to write for a UTF-16 position (selection, caret).
  std::optional<int> toWritten(AtspiAccessible* object, long utf16) {
    unitOf(object);
    auto it = writesInUtf16.find(busName(object));
    if (it != writesInUtf16.end() && it->second) return static_cast<int>(utf16);
    return toNative(object, utf16);
  }

  std::optional<AtspiRole> role(AtspiAccessible* object) {
    if (!available(object)) return std::nullopt;
    Info& i = infoOf(object);
    if (i.role) return i.role;
    GError* error = nullptr;
    AtspiRole r = atspi_accessible_get_role(object, &error);
    if (!ok(object, error)) return std::nullopt;
    i.role = r;
    return r;
  }

  bool hasState(AtspiAccessible* object, AtspiStateType state) {
    if (!available(object)) return false;
    Info& i = infoOf(object);
    gint64 now = g_get_monotonic_time();
    if (!held || now - i.statesAt > kStatesValidUs) {
      GObjectPtr<AtspiStateSet> set(atspi_accessible_get_state_set(object));
      // This call reports no error: a slow reply is taken as an application that
      // stopped answering (see kSilentTimeoutUs).
      if (g_get_monotonic_time() - now >= kSilentTimeoutUs) quarantine(object);
      if (!set) return false;
      std::uint64_t bits = 0;
      if (g_autoptr(GArray) states = atspi_state_set_get_states(set.get())) {
        for (guint k = 0; k < states->len; ++k) {
          auto s = static_cast<int>(g_array_index(states, AtspiStateType, k));
          if (s >= 0 && s < 64) bits |= std::uint64_t{1} << s;
        }
      }
      i.states = bits;
      i.statesAt = now;
    }
    int bit = static_cast<int>(state);
    return bit >= 0 && bit < 64 && (i.states >> bit) & 1;
  }

  std::optional<int> characterCount(AtspiAccessible* object) {
    if (!available(object)) return std::nullopt;
    GError* error = nullptr;
    int n = atspi_text_get_character_count(ATSPI_TEXT(object), &error);
    if (!ok(object, error) || n < 0) return std::nullopt;
    return n;
  }

  std::optional<std::string> text(AtspiAccessible* object, int start, int end) {
    if (!available(object)) return std::nullopt;
    GError* error = nullptr;
    g_autofree gchar* t = atspi_text_get_text(ATSPI_TEXT(object), start, end, &error);
    if (!ok(object, error)) return std::nullopt;
    return std::string(t ? t : "");
  }

  // The last selection read, kept until anything is written to the field (or its text
  // changes) and for a few milliseconds at most: a correction reads it several times.
  struct KnownSelection {
    std::string key;
    std::pair<int, int> range;
    gint64 at = 0;
    bool valid = false;
  };
  KnownSelection knownSelection;
  static constexpr gint64 kSelectionValidUs = 5'000;

  void forgetSelection() { knownSelection.valid = false; }

  // The selection last read from the field, however old: a hint, never an answer.
  std::optional<std::pair<int, int>> lastSelection(AtspiAccessible* object) {
    if (knownSelection.key != keyOf(object)) return std::nullopt;
    return knownSelection.range;
  }

  // The selection (or caret, as an empty one) in the toolkit's own unit.
  std::optional<std::pair<int, int>> nativeSelection(AtspiAccessible* object) {
    if (held && knownSelection.valid &&
        g_get_monotonic_time() - knownSelection.at <= kSelectionValidUs &&
        knownSelection.key == keyOf(object)) {
      return knownSelection.range;
    }
    auto read = readSelection(object);
    if (read) {
      knownSelection = {keyOf(object), *read, g_get_monotonic_time(), true};
    } else {
      knownSelection.valid = false;
    }
    return read;
  }

  std::optional<std::pair<int, int>> readSelection(AtspiAccessible* object) {
    if (!available(object)) return std::nullopt;
    GError* error = nullptr;
    AtspiText* t = ATSPI_TEXT(object);
    // The first selection straight away (toolkits answer an empty one when there is
    // none); only an empty answer needs the caret as well.
    g_autofree AtspiRange* range = atspi_text_get_selection(t, 0, &error);
    if (error) {
      if (!ok(object, error) && !available(object)) return std::nullopt;
    } else if (range) {
      std::pair<int, int> result{std::min(range->start_offset, range->end_offset),
                                 std::max(range->start_offset, range->end_offset)};
      if (result.first >= 0 && result.second > result.first) return result;
    }
    int caret = atspi_text_get_caret_offset(t, &error);
    if (!ok(object, error) || caret < 0) return std::nullopt;
    return std::pair<int, int>{caret, caret};
  }

  // UTF-16 offset of a native offset: code-point toolkits need the text before it.
  // The text from offset 0 up to at least `length` code points (less at the end of the
  // text), kept briefly so that one correction reads it once.
  const std::string* prefix(AtspiAccessible* object, int length) {
    Info& i = infoOf(object);
    gint64 now = g_get_monotonic_time();
    if (held && i.prefixLength >= length && now - i.prefixAt <= kPrefixValidUs) return &i.prefix;
    // A little beyond what is asked, so the positions just after it need no new read.
    int wanted = length + 64;
    auto t = text(object, 0, wanted);
    if (!t) return nullptr;
    i.prefix = std::move(*t);
    i.prefixLength =
        static_cast<int>(g_utf8_strlen(i.prefix.c_str(), static_cast<gssize>(i.prefix.size())));
    // A shorter answer means the text ends there: it covers every position.
    if (i.prefixLength < wanted) i.prefixLength = std::numeric_limits<int>::max();
    i.prefixAt = now;
    return &i.prefix;
  }

  std::optional<long> toUtf16(AtspiAccessible* object, int native) {
    TextUnit unit = unitOf(object);
    if (unit == TextUnit::utf16) return native;
    auto* p = prefix(object, native);
    if (!p) return std::nullopt;
    return utf16FromNative(unit, *p, native);
  }

  std::optional<int> toNative(AtspiAccessible* object, long utf16) {
    TextUnit unit = unitOf(object);
    if (unit == TextUnit::utf16) return static_cast<int>(utf16);
    // Never more code points than UTF-16 units before a position.
    auto* p = prefix(object, static_cast<int>(utf16));
    if (!p) return std::nullopt;
    auto native = nativeFromUtf16(unit, *p, utf16);
    if (!native) return std::nullopt;
    return static_cast<int>(*native);
  }

  void setFocus(AtspiAccessible* object) {
    focused = wrapBorrowed(object);
    // Asked now, while no key waits on the answers: a held key needs them, and asking the
    // interfaces of an application that stopped answering is not bounded by the timeout.
    unitOf(object);
    interfacesOf(object);
    auto r = role(object);
    focusedSecure = r && *r == ATSPI_ROLE_PASSWORD_TEXT;
    GError* error = nullptr;
    guint pid = atspi_accessible_get_process_id(object, &error);
    if (ok(object, error)) {
      focusedPid = static_cast<platform::ProcessID>(pid);
    } else {
      focusedPid.reset();
    }
  }

  static void onFocus(AtspiEvent* event, void* data) {
    auto* self = static_cast<Impl*>(data);
    // Every keyboard grab makes some toolkits report the focus lost and regained; a
    // loss alone never clears what had focus, a gain anywhere replaces it.
    if (event->source && event->detail1 == 1) self->setFocus(event->source);
    g_boxed_free(ATSPI_TYPE_EVENT, event);
  }

  static void onText(AtspiEvent* event, void* data) {
    auto* self = static_cast<Impl*>(data);
    if (event->source) {
      self->forgetText(event->source);
      AXElement changed = wrapBorrowed(event->source);
      // Copied first: a callback may remove registrations while we walk them.
      std::vector<std::pair<std::shared_ptr<Observer>, Registration>> targets;
      for (auto& weak : self->observers) {
        auto observer = weak.lock();
        if (!observer || !observer->delivering || !observer->callback) continue;
        for (auto& registration : observer->registrations) {
          if (registration.element == changed) targets.emplace_back(observer, registration);
        }
      }
      for (auto& [observer, registration] : targets) {
        observer->callback(platform::AXObserver(observer), registration.element,
                           ax::kValueChangedNotification, registration.refcon);
      }
    }
    g_boxed_free(ATSPI_TYPE_EVENT, event);
  }

  // Depth-first search for the element whose state says focused, bounded so that a huge
  // tree never stalls the start.
  AtspiAccessible* searchFocused(AtspiAccessible* object, int depth, int& budget) {
    if (--budget < 0 || depth > 32) return nullptr;
    if (hasState(object, ATSPI_STATE_FOCUSED) && depth > 1) {
      g_object_ref(object);
      return object;
    }
    if (!hasState(object, ATSPI_STATE_SHOWING) && depth > 1) return nullptr;
    GError* error = nullptr;
    int count = atspi_accessible_get_child_count(object, &error);
    if (!ok(object, error)) return nullptr;
    for (int i = 0; i < count && budget > 0; ++i) {
      GObjectPtr<AtspiAccessible> child(atspi_accessible_get_child_at_index(object, i, &error));
      if (!ok(object, error) || !child) continue;
      if (AtspiAccessible* found = searchFocused(child.get(), depth + 1, budget)) return found;
    }
    return nullptr;
  }
};

AtspiAccessibility::AtspiAccessibility() : impl_(std::make_unique<Impl>()) {
  impl_->initialised = atspi_init() >= 0;
  if (!impl_->initialised) return;
  // No start-up grace: a freshly started application that stops answering must not
  // hold a key for longer than any other.
  atspi_set_timeout(Impl::kTimeoutMs, -1);
  impl_->focusListener = atspi_event_listener_new(Impl::onFocus, impl_.get(), nullptr);
  atspi_event_listener_register(impl_->focusListener, "object:state-changed:focused", nullptr);
  impl_->textListener = atspi_event_listener_new(Impl::onText, impl_.get(), nullptr);
  atspi_event_listener_register(impl_->textListener, "object:text-changed", nullptr);
  findFocus();
}

AtspiAccessibility::~AtspiAccessibility() {
  if (impl_->focusListener) {
    atspi_event_listener_deregister(impl_->focusListener, "object:state-changed:focused", nullptr);
    g_object_unref(impl_->focusListener);
  }
  if (impl_->textListener) {
    atspi_event_listener_deregister(impl_->textListener, "object:text-changed", nullptr);
    g_object_unref(impl_->textListener);
  }
}

bool AtspiAccessibility::connected() const {
  return impl_->initialised;
}

void AtspiAccessibility::setKeyHeld(bool held) {
  impl_->held = held;
  impl_->fieldBehind = false;
  if (held && impl_->focusedPid && processIsStopped(*impl_->focusedPid)) {
    if (auto* e = objectOf(impl_->focused)) impl_->quarantine(e->get());
  }
  impl_->window.valid = false;
  impl_->knownSelection.valid = false;
  for (auto& [key, info] : impl_->info) {
    info.statesAt = 0;
    info.prefixLength = -1;
  }
}

void AtspiAccessibility::findFocus() {
  if (!impl_->initialised) return;
  GObjectPtr<AtspiAccessible> desktop(atspi_get_desktop(0));
  if (!desktop) return;
  int budget = 4000;
  GObjectPtr<AtspiAccessible> found(impl_->searchFocused(desktop.get(), 0, budget));
  if (found) impl_->setFocus(found.get());
}

platform::AXElement AtspiAccessibility::focusedElement() const {
  return impl_->focused;
}
bool AtspiAccessibility::focusIsSecure() const {
  return impl_->focused && impl_->focusedSecure;
}
std::optional<platform::ProcessID> AtspiAccessibility::focusedProcess() const {
  return impl_->focusedPid;
}

bool AtspiAccessibility::accessibilityBusEnabled() {
  return impl_->initialised && impl_->busSwitch.enabled();
}

// On this desktop the trust asked for is the accessibility bus's switch: it is on, and
// toolkits register on the bus.
bool AtspiAccessibility::isProcessTrusted() {
  return accessibilityBusEnabled();
}

bool AtspiAccessibility::isProcessTrustedWithPrompt(bool prompt) {
  if (!impl_->initialised) return false;
  bool enabled = impl_->busSwitch.readNow();
  // The desktop's equivalent of granting access: switching its accessibility on.
  if (!enabled && prompt) enabled = impl_->busSwitch.switchOn();
  return enabled;
}

platform::AXElement AtspiAccessibility::createApplication(platform::ProcessID pid) {
  return AXElement(std::make_shared<Element>(ElementKind::application, nullptr, pid));
}

platform::AXElement AtspiAccessibility::createSystemWide() {
  return AXElement(std::make_shared<Element>(ElementKind::systemWide, nullptr));
}

bool AtspiAccessibility::setMessagingTimeout(const AXElement& element, double) {
  // Every call already has the short bus-wide timeout; nothing per element.
  return element.as<Element>() != nullptr;
}

namespace {

std::optional<std::string_view> roleName(AtspiRole role, bool multiLine) {
  switch (role) {
    case ATSPI_ROLE_ENTRY:
    case ATSPI_ROLE_PASSWORD_TEXT:
    case ATSPI_ROLE_SPIN_BUTTON:
      return ax::kTextFieldRole;
    case ATSPI_ROLE_TEXT:
      return multiLine ? ax::kTextAreaRole : ax::kTextFieldRole;
    case ATSPI_ROLE_DOCUMENT_TEXT:
    case ATSPI_ROLE_TERMINAL:
      return ax::kTextAreaRole;
    case ATSPI_ROLE_COMBO_BOX:
      return ax::kComboBoxRole;
    case ATSPI_ROLE_APPLICATION:
      return std::string_view("AXApplication");
    case ATSPI_ROLE_FRAME:
    case ATSPI_ROLE_WINDOW:
    case ATSPI_ROLE_DIALOG:
      return std::string_view("AXWindow");
    default:
      return std::string_view("AXGroup");
  }
}

}  // namespace

std::optional<AXValue> AtspiAccessibility::copyAttributeValue(const AXElement& element,
                                                              std::string_view attribute) {
  auto* e = element.as<Element>();
  if (!e || !impl_->initialised) return std::nullopt;
  if (e->kind != ElementKind::object) {
    if (attribute == ax::kFocusedUIElement) {
      if (!impl_->focused) return std::nullopt;
      // An application element answers only for its own process: a stale focus in a
      // window that lost the keyboard to a program without accessibility is no answer.
      if (e->kind == ElementKind::application &&
          (!impl_->focusedPid || *impl_->focusedPid != e->pid)) {
        return std::nullopt;
      }
      // The system-wide element too: only while the window with the keyboard belongs to
      // the focused element's process (a terminal or any program without accessibility
      // in front must never see a field of the window behind it edited).
      if (e->kind == ElementKind::systemWide) {
        auto front = frontmostProcess ? frontmostProcess() : std::nullopt;
        if (!front || !impl_->focusedPid || *front != *impl_->focusedPid) return std::nullopt;
      }
      return AXValue(impl_->focused);
    }
    if (attribute == ax::kRole) {
      return AXValue(
          std::u16string(e->kind == ElementKind::application ? u"AXApplication" : u"AXSystemWide"));
    }
    return std::nullopt;
  }

  AtspiAccessible* object = e->get();
  if (!impl_->available(object)) return std::nullopt;

  if (attribute == ax::kRole) {
    auto r = impl_->role(object);
    if (!r) return std::nullopt;
    auto name = roleName(*r, impl_->hasState(object, ATSPI_STATE_MULTI_LINE));
    return AXValue(std::u16string(name->begin(), name->end()));
  }
  if (attribute == ax::kSubrole) {
    auto r = impl_->role(object);
    if (!r || *r != ATSPI_ROLE_PASSWORD_TEXT) return std::nullopt;
    return AXValue(std::u16string(u"AXSecureTextField"));
  }
  if (attribute == ax::kEditable) {
    return AXValue(impl_->hasState(object, ATSPI_STATE_EDITABLE));
  }
  if (attribute == ax::kEnabled) {
    return AXValue(impl_->hasState(object, ATSPI_STATE_ENABLED) ||
                   impl_->hasState(object, ATSPI_STATE_SENSITIVE));
  }
  if (attribute == ax::kParent) {
    GError* error = nullptr;
    AtspiAccessible* parent = atspi_accessible_get_parent(object, &error);
    if (!impl_->ok(object, error) || !parent) return std::nullopt;
    return AXValue(wrap(parent));
  }
  if (attribute == ax::kEditableAncestor) {
    // Inside editable web content every node is editable; the field is the topmost.
    if (!impl_->hasState(object, ATSPI_STATE_EDITABLE)) return std::nullopt;
    AXElement top = element;
    AtspiAccessible* current = object;
    g_object_ref(current);
    for (int i = 0; i < 32; ++i) {
      GError* error = nullptr;
      AtspiAccessible* parent = atspi_accessible_get_parent(current, &error);
      g_object_unref(current);
      if (!impl_->ok(object, error) || !parent) return AXValue(top);
      if (!impl_->hasState(parent, ATSPI_STATE_EDITABLE)) {
        g_object_unref(parent);
        return AXValue(top);
      }
      top = wrapBorrowed(parent);
      current = parent;
    }
    g_object_unref(current);
    return AXValue(top);
  }

  if (!impl_->isText(object)) return std::nullopt;

  if (attribute == ax::kValue) {
    auto count = impl_->characterCount(object);
    if (!count) return std::nullopt;
    auto t = impl_->text(object, 0, *count);
    if (!t) return std::nullopt;
    return AXValue(utf::utf8ToUtf16(*t));
  }
  if (attribute == ax::kSelectedTextRange) {
    // A field still behind the keyboard has no caret to work at until the key is let go.
    if (impl_->held && impl_->fieldBehind) return std::nullopt;
    auto selection = impl_->nativeSelection(object);
    if (!selection) return std::nullopt;
    auto start = impl_->toUtf16(object, selection->first);
    auto end = impl_->toUtf16(object, selection->second);
    if (!start || !end) return std::nullopt;
    return AXValue(AXRange{*start, *end - *start});
  }
  if (attribute == ax::kSelectedText) {
    auto selection = impl_->nativeSelection(object);
    if (!selection) return std::nullopt;
    auto t = impl_->text(object, selection->first, selection->second);
    if (!t) return std::nullopt;
    return AXValue(utf::utf8ToUtf16(*t));
  }
  return std::nullopt;
}

bool AtspiAccessibility::waitForTypedWord(const std::u32string& expected, double deadline) {
  if (!impl_->initialised || expected.empty()) return true;
  auto* e = objectOf(impl_->focused);
  // Only a field the handler may work in: the focused text field of the window with the
  // keyboard, not a password field (its text never shows what was typed).
  if (!e || impl_->focusedSecure) return true;
  auto front = frontmostProcess ? frontmostProcess() : std::nullopt;
  if (!front || !impl_->focusedPid || *front != *impl_->focusedPid) return true;
  AtspiAccessible* object = e->get();
  if (!impl_->available(object) || !impl_->isText(object)) return true;
  auto state = typedWordShown(object, expected, deadline);
  // Behind after the wait: the field would be edited against text that is about to
  // change under the edit, so nothing in it is touched while this key is held.
  if (state == WordShown::behind) impl_->fieldBehind = true;
  return state != WordShown::behind;
}

AtspiAccessibility::WordShown AtspiAccessibility::typedWordShown(AtspiAccessible* object,
                                                                 const std::u32string& expected,
                                                                 double deadline) {
  // The keyboard was faster than the application: the letters before the held key may
  // not be in the field yet. Wait (briefly) until they are, so the word read is the
  // word typed. The text read for that is kept for the correction that follows.
  auto lower = [](std::u32string s) {
    for (auto& c : s) c = g_unichar_tolower(c);
    return s;
  };
  std::u32string wanted = lower(expected);
  // Known from the focus event already, as a rule: asked here it would be one more
  // round trip to an application that may have stopped answering.
  TextUnit unit = impl_->unitOf(object);
  if (!impl_->available(object)) return WordShown::unknown;
  // The monitor reads at most 40 units before the word end and one after it.
  constexpr int kBefore = 48;
  constexpr int kAfter = 2;
  constexpr int kWholePrefix = 4096;
  while (true) {
    auto selection = impl_->nativeSelection(object);
    if (!selection) return WordShown::unknown;
    int caret = selection->second;
    // Code-point toolkits read from the start of the text (up to a point): every offset
    // needs the text before it converted, and this one read serves that too.
    int start =
        unit == TextUnit::codePoints && caret <= kWholePrefix ? 0 : std::max(0, caret - kBefore);
    // Qt's multi-line fields answer nothing at all for a range that runs past the end of
    // the text (its single-line fields and GTK answer what there is): there only the text
    // up to the caret is read, and whether anything follows it stays unknown.
    Impl::Info& info = impl_->infoOf(object);
    int asked = info.emptyPastEnd ? caret : caret + kAfter;
    auto t = impl_->text(object, start, asked);
    if (!t) return WordShown::unknown;
    if (caret > start && t->empty() && asked > caret) {
      info.emptyPastEnd = true;
      asked = caret;
      t = impl_->text(object, start, asked);
      if (!t) return WordShown::unknown;
    }
    impl_->keepWindow(object, start, *t, unit, asked);
    auto& window = impl_->window;
    int before = caret - window.start;
    std::u32string seen;
    if (window.utf16) {
      seen = utf::utf8ToUtf32(utf::utf16ToUtf8(
          window.units.substr(0, std::min<std::size_t>(before, window.units.size()))));
    } else {
      seen = window.points.substr(0, std::min<std::size_t>(before, window.points.size()));
    }
    seen = lower(seen);
    if (seen.size() >= wanted.size() &&
        seen.compare(seen.size() - wanted.size(), wanted.size(), wanted) == 0) {
      return WordShown::shown;
    }
    // Letters are still on their way: neither the window nor the prefix read with it
    // is the text to work on.
    impl_->window.valid = false;
    if (auto it = impl_->info.find(Impl::keyOf(object)); it != impl_->info.end()) {
      it->second.prefixLength = -1;
    }
    if (static_cast<double>(g_get_monotonic_time()) / 1e6 >= deadline) return WordShown::behind;
    g_usleep(300);
  }
}

std::optional<AXValue> AtspiAccessibility::copyParameterizedAttributeValue(
    const AXElement& element, std::string_view attribute, const AXValue& parameter) {
  auto* e = objectOf(element);
  if (!e || attribute != ax::kStringForRange) return std::nullopt;
  auto* range = std::get_if<AXRange>(&parameter);
  if (!range || range->location < 0 || range->length < 0) return std::nullopt;
  AtspiAccessible* object = e->get();
  if (!impl_->available(object) || !impl_->isText(object)) return std::nullopt;
  auto start = impl_->toNative(object, range->location);
  if (!start) return std::nullopt;
  auto end = start;
  if (range->length > 0) {
    end = impl_->toNative(object, range->location + range->length);
    if (!end) return std::nullopt;
  }
  std::u16string result;
  if (auto cached = impl_->fromWindow(object, *start, *end)) {
    result = std::move(*cached);
  } else {
    auto t = impl_->text(object, *start, *end);
    if (!t) return std::nullopt;
    result = utf::utf8ToUtf16(*t);
  }
  // A range past the end of the text is a failed read, not a shorter answer.
  if (static_cast<std::int64_t>(result.size()) != range->length) return std::nullopt;
  return AXValue(std::move(result));
}

std::optional<std::vector<std::string>> AtspiAccessibility::copyAttributeNames(
    const AXElement& element) {
  auto* e = objectOf(element);
  if (!e) return std::nullopt;
  AtspiAccessible* object = e->get();
  if (!impl_->available(object)) return std::nullopt;
  std::vector<std::string> names = {std::string(ax::kRole), std::string(ax::kEnabled),
                                    std::string(ax::kParent), std::string(ax::kEditable)};
  auto r = impl_->role(object);
  if (r && *r == ATSPI_ROLE_PASSWORD_TEXT) names.emplace_back(ax::kSubrole);
  if (impl_->isText(object)) {
    names.emplace_back(ax::kValue);
    names.emplace_back(ax::kSelectedTextRange);
    names.emplace_back(ax::kSelectedText);
  }
  return names;
}

std::optional<bool> AtspiAccessibility::isAttributeSettable(const AXElement& element,
                                                            std::string_view attribute) {
  auto* e = objectOf(element);
  if (!e) return std::nullopt;
  AtspiAccessible* object = e->get();
  if (!impl_->available(object)) return std::nullopt;
  if (attribute == ax::kSelectedTextRange) return impl_->isText(object);
  if (attribute == ax::kValue || attribute == ax::kSelectedText) {
    return impl_->isEditableText(object) && impl_->hasState(object, ATSPI_STATE_EDITABLE);
  }
  return false;
}

bool AtspiAccessibility::setAttributeValue(const AXElement& element, std::string_view attribute,
                                           const AXValue& value) {
  auto* e = objectOf(element);
  if (!e) return false;
  AtspiAccessible* object = e->get();
  if (!impl_->available(object) || !impl_->isText(object)) return false;
  AtspiText* text = ATSPI_TEXT(object);
  GError* error = nullptr;
  if (attribute == ax::kSelectedTextRange) {
    // The selection read before this write no longer counts (forgotten below, once its
    // shape has chosen the call; the text edits further down forget it themselves).
    auto* range = std::get_if<AXRange>(&value);
    if (!range || range->location < 0 || range->length < 0) return false;
    // A caret is written in the toolkit's own unit everywhere; a selection in the unit
    // the toolkit takes it in (see writesInUtf16).
    auto start = range->length == 0 ? impl_->toNative(object, range->location)
                                    : impl_->toWritten(object, range->location);
    auto end =
        range->length == 0 ? start : impl_->toWritten(object, range->location + range->length);
    if (!start || !end) return false;
    if (*end == *start) {
      impl_->forgetSelection();
      bool done = atspi_text_set_caret_offset(text, *start, &error);
      return impl_->ok(object, error) && done;
    }
    // Over a caret a selection is added (GTK refuses to replace one that is not there),
    // over a selection it is replaced; the other call is the fallback.
    auto known = impl_->lastSelection(object);
    bool add = !known || known->first == known->second;
    impl_->forgetSelection();
    for (int attempt = 0; attempt < 2; ++attempt, add = !add) {
      bool done = add ? atspi_text_add_selection(text, *start, *end, &error)
                      : atspi_text_set_selection(text, 0, *start, *end, &error);
      if (!impl_->ok(object, error)) {
        if (!impl_->available(object)) return false;
        done = false;
      }
      if (done) return true;
    }
    return false;
  }

  if (attribute == ax::kSelectedText || attribute == ax::kValue) {
    auto* replacement = std::get_if<std::u16string>(&value);
    if (!replacement || !impl_->isEditableText(object)) return false;
    if (attribute == ax::kValue) {
      auto before = impl_->characterCount(object);
      if (!before) return false;
      return replaceText(object, 0, *before, *before, *replacement);
    }
    auto selection = impl_->nativeSelection(object);
    if (!selection) return false;
    return replaceText(object, selection->first, selection->second, std::nullopt, *replacement);
  }
  return false;
}

bool AtspiAccessibility::replaceText(AtspiAccessible* object, int start, int end,
                                     std::optional<int> countBefore,
                                     const std::u16string& replacement) {
  // Insert, delete, place the caret, then check the text and what follows it: an
  // insertion length the toolkit reads differently leaves text that looks right but
  // more or less of it after the caret. Where the text after `end` was read in this held
  // key, one read past the insertion checks both; otherwise the character count, read
  // before and after, shows it.
  AtspiEditableText* editable = ATSPI_EDITABLE_TEXT(object);
  TextUnit unit = impl_->unitOf(object);
  std::string utf8 = utf::utf16ToUtf8(replacement);
  long nativeLength = unit == TextUnit::utf16 ? static_cast<long>(replacement.size())
                                              : static_cast<long>(utf::utf8ToUtf32(utf8).size());
  auto tail = countBefore ? std::nullopt : impl_->tailAfter(object, end);
  if (!tail && !countBefore) {
    countBefore = impl_->characterCount(object);
    if (!countBefore) return false;
  }
  // The text before the edit does not change with it: with what is read back after the
  // insertion it is the prefix offsets are converted with.
  auto before = unit == TextUnit::codePoints ? impl_->keptPrefix(object, start) : std::nullopt;
  GError* error = nullptr;
  impl_->forgetText(object);
  // The replacement goes in after the old text first, and only then is the old text
  // removed: a call that times out may still be carried out by the application later,
  // and of the two orders only this one can never lose what the user typed (at worst
  // both words stand side by side).
  if (!utf8.empty()) {
    bool inserted = atspi_editable_text_insert_text(
        editable, end, utf8.c_str(), static_cast<int>(insertionLength(unit, utf8)), &error);
    if (!impl_->ok(object, error) || !inserted) return false;
  }
  if (end > start) {
    bool deleted = atspi_editable_text_delete_text(editable, start, end, &error);
    if (!impl_->ok(object, error) || !deleted) return false;
  }
  impl_->forgetText(object);
  int caret = start + static_cast<int>(nativeLength);
  bool placed = atspi_text_set_caret_offset(ATSPI_TEXT(object), caret, &error);
  if (!impl_->ok(object, error) || !placed) return false;
  bool verified = false;
  std::optional<std::string> written;
  int asked = caret;
  if (tail) {
    // One past the known text when the field ended there: nothing may have been added.
    asked = caret + tail->length + (tail->toEnd ? 1 : 0);
    written = impl_->text(object, start, asked);
    verified = written && written->size() == utf8.size() + tail->utf8.size() &&
               written->compare(0, utf8.size(), utf8) == 0 &&
               written->compare(utf8.size(), std::string::npos, tail->utf8) == 0;
  } else {
    written = impl_->text(object, start, caret);
    auto after = impl_->characterCount(object);
    verified = written && *written == utf8 && after &&
               *after == *countBefore - (end - start) + static_cast<int>(nativeLength);
  }
  if (verified) {
    // What was just read back is what the caller reads next (the text and the caret):
    // it is answered from here while nothing else happened.
    impl_->keepWindow(object, start, *written, unit, asked);
    if (before) impl_->keepPrefix(object, *before + *written, impl_->window.toEnd);
    impl_->knownSelection = {Impl::keyOf(object), {caret, caret}, g_get_monotonic_time(), true};
  }
  return verified;
}

platform::AXObserver AtspiAccessibility::createObserver(platform::ProcessID pid,
                                                        platform::AXObserverCallback callback) {
  if (!impl_->initialised || !callback) return {};
  auto observer = std::make_shared<Observer>();
  observer->pid = pid;
  observer->callback = callback;
  impl_->observers.erase(std::remove_if(impl_->observers.begin(), impl_->observers.end(),
                                        [](auto& weak) { return weak.expired(); }),
                         impl_->observers.end());
  impl_->observers.push_back(observer);
  return platform::AXObserver(observer);
}

namespace {
Observer* observerOf(const platform::AXObserver& handle) {
  return const_cast<Observer*>(handle.as<Observer>());
}
}  // namespace

bool AtspiAccessibility::addNotification(const platform::AXObserver& observer,
                                         const AXElement& element, std::string_view notification,
                                         void* refcon) {
  auto* o = observerOf(observer);
  if (!o || !objectOf(element) || notification != ax::kValueChangedNotification) return false;
  o->registrations.push_back({element, refcon});
  return true;
}

bool AtspiAccessibility::removeNotification(const platform::AXObserver& observer,
                                            const AXElement& element,
                                            std::string_view notification) {
  auto* o = observerOf(observer);
  if (!o || notification != ax::kValueChangedNotification) return false;
  auto before = o->registrations.size();
  o->registrations.erase(std::remove_if(o->registrations.begin(), o->registrations.end(),
                                        [&](auto& r) { return r.element == element; }),
                         o->registrations.end());
  return o->registrations.size() != before;
}

void AtspiAccessibility::addObserverToMainRunLoop(const platform::AXObserver& observer) {
  if (auto* o = observerOf(observer)) o->delivering = true;
}

void AtspiAccessibility::removeObserverFromMainRunLoop(const platform::AXObserver& observer) {
  if (auto* o = observerOf(observer)) o->delivering = false;
}

}  // namespace kavrin::linux_desktop
