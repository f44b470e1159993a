// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atspi/atspi.h>
#include <gio/gio.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accessibility_bus_switch.h"
#include "application_quarantine.h"
#include "atspi_batch.h"
#include "atspi_bus_restart.h"
#include "atspi_held_key_caches.h"
#include "kavrin/base/utf.h"
#include "kavrin/linux/atspi_accessibility.h"

namespace kavrin::linux_desktop {

// ---------------------------------------------------------------------------------------
// Elements

namespace atspi_detail {

using platform::Field;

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

// One accessible object behind a field handle. Two proxies of the same object (libatspi
// may hand out more than one) are the same field.
class Element final : public platform::HandleObject {
 public:
  explicit Element(AtspiAccessible* adopted) : ref(adopted) {}
  bool sameAs(const HandleObject& other) const override {
    auto* o = dynamic_cast<const Element*>(&other);
    if (!o) return false;
    if (ref.object == o->ref.object) return true;
    auto* a = ATSPI_OBJECT(ref.object);
    auto* b = ATSPI_OBJECT(o->ref.object);
    if (!a || !b || !a->app || !b->app || !a->path || !b->path) return false;
    return std::strcmp(a->path, b->path) == 0 && a->app->bus_name && b->app->bus_name &&
           std::strcmp(a->app->bus_name, b->app->bus_name) == 0;
  }
  AtspiAccessible* get() const { return ref.object; }

  GObjectRef ref;
};

inline Field wrap(AtspiAccessible* adopted) {
  if (!adopted) return {};
  return Field(std::make_shared<Element>(adopted));
}

inline Field wrapBorrowed(AtspiAccessible* borrowed) {
  if (!borrowed) return {};
  g_object_ref(borrowed);
  return wrap(borrowed);
}

inline const Element* objectOf(const Field& field) {
  auto* e = field.as<Element>();
  return e && e->get() ? e : nullptr;
}

inline bool hasInterface(AtspiAccessible* object, const char* name) {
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

}  // namespace atspi_detail

using namespace atspi_detail;

// ---------------------------------------------------------------------------------------

struct AtspiAccessibility::Impl : HeldKeyCaches {
  bool initialised = false;
  // libatspi's connection to the accessibility bus (a reference of ours), to tell when
  // the bus has gone; and when it was last looked for again.
  DBusConnection* connection = nullptr;
  gint64 lastReconnectAt = 0;
  // What libatspi left of the bus that went away, made usable on the next one.
  LeftApplications leftApplications;
  AtspiEventListener* focusListener = nullptr;
  AtspiEventListener* textListener = nullptr;
  Field focused;
  std::function<void()> focusChanged;
  bool focusedSecure = false;
  std::optional<platform::ProcessID> focusedPid;
  // The one field whose text is watched, and whom to tell.
  Field watched;
  std::function<void(const Field&)> watchedChanged;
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

  AccessibilityBusSwitch busSwitch;

  int interfacesOf(AtspiAccessible* object) {
    Info& i = infoOf(object);
    if (i.interfaces < 0) {
      if (!available(object)) return 0;
      gint64 before = g_get_monotonic_time();
      int bits = hasInterface(object, "Text") ? 1 : 0;
      // No error is reported here either: a slow answer without the interface is taken
      // as no answer (a slow one with it is only a busy machine).
      if (!bits && g_get_monotonic_time() - before >= kSilentTimeoutUs) {
        quarantine(object);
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
    TextUnit unit = unitOf(object);
    auto it = writesInUtf16.find(busName(object));
    if (it == writesInUtf16.end() || !it->second) return toNative(object, utf16);
    if (unit == TextUnit::utf16) return static_cast<int>(utf16);
    // Counted from the start of the text: the wide characters before the anchor too.
    Info& i = infoOf(object);
    if (utf16 < i.prefixStart) return std::nullopt;
    auto wide = widePointsBefore(object);
    if (!wide) return std::nullopt;
    return static_cast<int>(utf16) + *wide;
  }

  // Read once per anchor (and again after a change before it): the only read from the
  // start of the text, and only where a selection is written in UTF-16 units.
  std::optional<int> widePointsBefore(AtspiAccessible* object) {
    Info& i = infoOf(object);
    if (i.prefixStart == 0) return 0;
    if (i.widePointsBefore >= 0) return i.widePointsBefore;
    auto t = text(object, 0, i.prefixStart);
    if (!t) return std::nullopt;
    int wide = 0;
    for (char32_t c : utf::utf8ToUtf32(*t)) wide += c >= 0x10000 ? 1 : 0;
    i.widePointsBefore = wide;
    return wide;
  }

  // Whether offsets written to the field are in the unit its reads answer in.
  bool writesNativeUnits(AtspiAccessible* object) {
    TextUnit unit = unitOf(object);
    auto it = writesInUtf16.find(busName(object));
    return unit == TextUnit::utf16 || it == writesInUtf16.end() || !it->second;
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
      bool slow = g_get_monotonic_time() - now >= kSilentTimeoutUs;
      std::uint64_t bits = 0;
      if (set) {
        if (g_autoptr(GArray) states = atspi_state_set_get_states(set.get())) {
          for (guint k = 0; k < states->len; ++k) {
            auto s = static_cast<int>(g_array_index(states, AtspiStateType, k));
            if (s >= 0 && s < 64) bits |= std::uint64_t{1} << s;
          }
        }
      }
      // This call reports no error: a failed read answers no states or only "defunct".
      // After a slow call that is taken as an application that stopped answering (see
      // kSilentTimeoutUs); a slow answer with states is only a busy machine.
      constexpr std::uint64_t kDefunct = std::uint64_t{1} << ATSPI_STATE_DEFUNCT;
      bool failed = (bits & ~kDefunct) == 0;
      if (failed && slow) quarantine(object);
      if (!set) return false;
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
    // The first selection and the caret asked together (toolkits answer an empty
    // selection when there is none, and then the caret is the answer): one round trip.
    AtspiBatch batch(object);
    int selection = batch.getSelection(0);
    int caretAt = batch.caretOffset();
    if (!batchRan(object, batch)) return std::nullopt;
    if (auto range = batch.range(selection)) {
      std::pair<int, int> result{std::min(range->first, range->second),
                                 std::max(range->first, range->second)};
      if (result.first >= 0 && result.second > result.first) return result;
    }
    auto caret = batch.integer(caretAt);
    if (!caret || *caret < 0) return std::nullopt;
    return std::pair<int, int>{*caret, *caret};
  }

  // Runs a batch with the bus-wide timeout; a call left unanswered quarantines the
  // application, like a timeout of a single call.
  bool batchRan(AtspiAccessible* object, AtspiBatch& batch) {
    bool sent = batch.run(kTimeoutMs);
    quarantined.startCall();
    if (batch.timedOut()) quarantine(object);
    return sent && !batch.timedOut();
  }

  // UTF-16 offset of a native offset: code-point toolkits need the text before it, from
  // the anchor on (see Info::prefixStart). The text from the anchor up to at least
  // native offset `end` (less at the end of the text), kept briefly so that one
  // correction reads it once.
  const std::string* prefix(AtspiAccessible* object, int end) {
    Info& i = infoOf(object);
    const int start = i.prefixStart;
    gint64 now = g_get_monotonic_time();
    if (held && i.prefixLength >= end - start && now - i.prefixAt <= kPrefixValidUs) {
      return &i.prefix;
    }
    // A little beyond what is asked, so the positions just after it need no new read.
    int wanted = end + 64;
    auto t = text(object, start, wanted);
    if (!t) return nullptr;
    i.prefix = std::move(*t);
    i.prefixLength =
        static_cast<int>(g_utf8_strlen(i.prefix.c_str(), static_cast<gssize>(i.prefix.size())));
    // A shorter answer means the text ends there: it covers every position.
    if (i.prefixLength < wanted - start) i.prefixLength = std::numeric_limits<int>::max();
    i.prefixAt = now;
    return &i.prefix;
  }

  std::optional<long> toUtf16(AtspiAccessible* object, int native) {
    TextUnit unit = unitOf(object);
    if (unit == TextUnit::utf16) return native;
    const int anchor = anchorFor(object, native);
    if (native < anchor) return native;  // before the anchor: one unit per code point
    auto* p = prefix(object, native);
    if (!p) return std::nullopt;
    auto units = utf16FromNative(unit, *p, native - anchor);
    if (!units) return std::nullopt;
    return anchor + *units;
  }

  std::optional<int> toNative(AtspiAccessible* object, long utf16) {
    TextUnit unit = unitOf(object);
    if (unit == TextUnit::utf16) return static_cast<int>(utf16);
    // Never more code points than UTF-16 units after the anchor.
    const int anchor = anchorFor(object, static_cast<int>(utf16));
    if (utf16 < anchor) return static_cast<int>(utf16);
    auto* p = prefix(object, static_cast<int>(utf16));
    if (!p) return std::nullopt;
    auto native = nativeFromUtf16(unit, *p, utf16 - anchor);
    if (!native) return std::nullopt;
    return anchor + static_cast<int>(*native);
  }

  void setFocus(AtspiAccessible* object);

  // The process behind an accessible, asked once per bus connection: a unique name is
  // never given to another connection while the bus lives (dropped with the bus).
  std::optional<platform::ProcessID> processOf(AtspiAccessible* object);
  std::map<std::string, platform::ProcessID> processes;

  static void onFocus(AtspiEvent* event, void* data);

  static void onText(AtspiEvent* event, void* data);

  // Depth-first search for the element whose state says focused, bounded so that a huge
  // tree never stalls the start.
  AtspiAccessible* searchFocused(AtspiAccessible* object, int depth, int& budget);
};

}  // namespace kavrin::linux_desktop
