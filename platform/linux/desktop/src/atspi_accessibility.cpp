// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/atspi_accessibility.h"

#include <atspi/atspi.h>
#include <dbus/dbus.h>
#include <gio/gio.h>

#include <algorithm>

#include "atspi_accessibility_impl.h"
#include "atspi_batch.h"
#include "kavrin/base/utf.h"
#include "kavrin/linux/x_key_grab.h"

namespace kavrin::linux_desktop {

AtspiAccessibility::AtspiAccessibility() : impl_(std::make_unique<Impl>()) {
  impl_->initialised = atspi_init() >= 0;
  if (!impl_->initialised) return;
  connectBus();
}

// The connection libatspi opened (to the bus the root window's AT_SPI_BUS property or the
// session's org.a11y.Bus names), the listeners on it, and the focus as it stands.
void AtspiAccessibility::connectBus() {
  DBusConnection* bus = atspi_get_a11y_bus();
  if (!bus || !dbus_connection_get_is_connected(bus)) {
    impl_->initialised = false;
    return;
  }
  impl_->connection = dbus_connection_ref(bus);
  // No start-up grace: a freshly started application that stops answering must not
  // hold a key for longer than any other.
  atspi_set_timeout(Impl::kTimeoutMs, -1);
  impl_->focusListener = atspi_event_listener_new(Impl::onFocus, impl_.get(), nullptr);
  atspi_event_listener_register(impl_->focusListener, "object:state-changed:focused", nullptr);
  impl_->textListener = atspi_event_listener_new(Impl::onText, impl_.get(), nullptr);
  atspi_event_listener_register(impl_->textListener, "object:text-changed", nullptr);
  findFocus();
}

void AtspiAccessibility::releaseBus() {
  if (impl_->focusListener) {
    atspi_event_listener_deregister(impl_->focusListener, "object:state-changed:focused", nullptr);
    g_object_unref(impl_->focusListener);
    impl_->focusListener = nullptr;
  }
  if (impl_->textListener) {
    atspi_event_listener_deregister(impl_->textListener, "object:text-changed", nullptr);
    g_object_unref(impl_->textListener);
    impl_->textListener = nullptr;
  }
  if (impl_->connection) {
    dbus_connection_unref(impl_->connection);
    impl_->connection = nullptr;
  }
}

bool AtspiAccessibility::busAlive() const {
  return impl_->initialised && impl_->connection &&
         dbus_connection_get_is_connected(impl_->connection);
}

// The accessibility bus is the session's bus launcher's: when it restarts, libatspi's
// connection is closed for good and nothing would ever be read again. The bus gone,
// everything known of it is dropped and libatspi is started again on the bus the desktop
// now names, as soon as there is one. Never on the key path: asked by the status refresh.
bool AtspiAccessibility::reconnectIfGone() {
  if (busAlive()) return true;
  const gint64 now = g_get_monotonic_time();
  if (impl_->lastReconnectAt != 0 && now - impl_->lastReconnectAt < 500 * 1000) return false;
  impl_->lastReconnectAt = now;
  const bool wasInitialised = impl_->initialised;
  // Nothing may reach libatspi while it has no bus: its calls would end the process.
  impl_->initialised = false;
  impl_->focused = {};
  impl_->focusedPid.reset();
  impl_->focusedSecure = false;
  impl_->units.clear();
  impl_->processes.clear();
  impl_->writesInUtf16.clear();
  impl_->info.clear();
  impl_->window.valid = false;
  impl_->knownSelection.valid = false;
  if (wasInitialised || impl_->connection) {
    releaseBus();
    impl_->leftApplications.collect();
    atspi_exit();
  }
  if (atspi_init() < 0) {
    atspi_exit();
    return false;
  }
  impl_->initialised = true;
  // Before anything asks for the desktop on the new bus (see LeftApplications).
  if (DBusConnection* bus = atspi_get_a11y_bus(); bus && dbus_connection_get_is_connected(bus))
    impl_->leftApplications.revive(bus);
  connectBus();
  if (!impl_->initialised) {
    // No bus yet (the launcher is not back): tried again at the next refresh.
    atspi_exit();
    return false;
  }
  if (impl_->focusChanged) impl_->focusChanged();
  return true;
}

AtspiAccessibility::~AtspiAccessibility() {
  if (impl_->initialised) releaseBus();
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
  impl_->selectionSentTo.clear();
  for (auto& [key, info] : impl_->info) {
    info.prefixLength = -1;
    info.anchorFixed = false;
  }
}

bool AtspiAccessibility::accessibilityBusEnabled() {
  // A bus that went away is not working, whatever its switch said last.
  return busAlive() && impl_->busSwitch.enabled();
}

// On this desktop the trust asked for is the accessibility bus's switch: it is on, and
// toolkits register on the bus (which must still be there: it is followed when it
// restarts).
bool AtspiAccessibility::accessGranted() {
  reconnectIfGone();
  return accessibilityBusEnabled();
}

bool AtspiAccessibility::requestAccess() {
  if (!reconnectIfGone()) return false;
  bool enabled = impl_->busSwitch.readNow();
  // The desktop's equivalent of granting access: switching its accessibility on.
  if (!enabled) enabled = impl_->busSwitch.switchOn();
  return enabled;
}

namespace {

platform::FieldRole roleOf(AtspiRole role, bool multiLine) {
  switch (role) {
    case ATSPI_ROLE_ENTRY:
    case ATSPI_ROLE_PASSWORD_TEXT:
    case ATSPI_ROLE_SPIN_BUTTON:
      return platform::FieldRole::textField;
    case ATSPI_ROLE_TEXT:
      return multiLine ? platform::FieldRole::textArea : platform::FieldRole::textField;
    case ATSPI_ROLE_DOCUMENT_TEXT:
    case ATSPI_ROLE_TERMINAL:
      return platform::FieldRole::textArea;
    case ATSPI_ROLE_COMBO_BOX:
      return platform::FieldRole::comboBox;
    default:
      return platform::FieldRole::other;
  }
}

// The focused element and the seven ancestors above it are looked at.
constexpr int kFieldSearchDepth = 8;

}  // namespace

platform::Field AtspiAccessibility::focused(platform::ProcessID pid) {
  if (!impl_->initialised || !impl_->focused) return {};
  // Only for the process asked about: a stale focus in a window that lost the keyboard to
  // a program without accessibility (a terminal, say) is no answer, and a field of the
  // window behind it is never edited.
  if (!impl_->focusedPid || *impl_->focusedPid != pid) return {};
  Field element = impl_->focused;
  for (int examined = 0; element && examined < kFieldSearchDepth; ++examined) {
    // A text field by its role, or an element that says it is editable (web content).
    AtspiAccessible* object = objectOf(element)->get();
    if (!impl_->available(object)) return {};
    if (auto r = role(element); r && *r != platform::FieldRole::other) return element;
    if (impl_->hasState(object, ATSPI_STATE_EDITABLE)) return element;
    GError* error = nullptr;
    AtspiAccessible* parent = atspi_accessible_get_parent(object, &error);
    if (!impl_->ok(object, error) || !parent) return {};
    element = wrap(parent);
  }
  return {};
}

std::optional<platform::FieldRole> AtspiAccessibility::role(const Field& field) {
  auto* e = objectOf(field);
  if (!e || !impl_->initialised) return std::nullopt;
  AtspiAccessible* object = e->get();
  if (!impl_->available(object)) return std::nullopt;
  auto r = impl_->role(object);
  if (!r) return std::nullopt;
  return roleOf(*r, impl_->hasState(object, ATSPI_STATE_MULTI_LINE));
}

bool AtspiAccessibility::isEnabled(const Field& field) {
  auto* e = objectOf(field);
  if (!e || !impl_->initialised) return false;
  AtspiAccessible* object = e->get();
  // A field that cannot be asked is no sign of a disabled one (the reads that follow fail
  // by themselves).
  if (!impl_->available(object)) return true;
  return impl_->hasState(object, ATSPI_STATE_ENABLED) ||
         impl_->hasState(object, ATSPI_STATE_SENSITIVE);
}

bool AtspiAccessibility::isSecret(const Field& field) {
  auto* e = objectOf(field);
  if (!e || !impl_->initialised) return false;
  AtspiAccessible* object = e->get();
  if (!impl_->available(object)) return false;
  auto r = impl_->role(object);
  return r && *r == ATSPI_ROLE_PASSWORD_TEXT;
}

bool AtspiAccessibility::isEditable(const Field& field) {
  auto* e = objectOf(field);
  if (!e || !impl_->initialised) return false;
  AtspiAccessible* object = e->get();
  if (!impl_->available(object)) return false;
  return impl_->isEditableText(object) && impl_->hasState(object, ATSPI_STATE_EDITABLE);
}

std::optional<platform::TextRange> AtspiAccessibility::selection(const Field& field) {
  auto* e = objectOf(field);
  if (!e || !impl_->initialised) return std::nullopt;
  AtspiAccessible* object = e->get();
  if (!impl_->available(object) || !impl_->isText(object)) return std::nullopt;
  // A field still behind the keyboard has no caret to work at until the key is let go.
  if (impl_->held && impl_->fieldBehind) return std::nullopt;
  auto selection = impl_->nativeSelection(object);
  if (!selection) return std::nullopt;
  auto start = impl_->toUtf16(object, selection->first);
  auto end = impl_->toUtf16(object, selection->second);
  if (!start || !end) return std::nullopt;
  return platform::TextRange{*start, *end - *start};
}

std::optional<std::u16string> AtspiAccessibility::wholeText(const Field& field) {
  auto* e = objectOf(field);
  if (!e || !impl_->initialised) return std::nullopt;
  AtspiAccessible* object = e->get();
  if (!impl_->available(object) || !impl_->isText(object)) return std::nullopt;
  auto count = impl_->characterCount(object);
  if (!count) return std::nullopt;
  auto t = impl_->text(object, 0, *count);
  if (!t) return std::nullopt;
  return utf::utf8ToUtf16(*t);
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
  while (true) {
    auto selection = impl_->nativeSelection(object);
    if (!selection) return WordShown::unknown;
    int caret = selection->second;
    // Code-point toolkits read from the anchor their offsets are converted from (a
    // little before the caret, see Info::prefixStart): this one read serves that too.
    int start = unit == TextUnit::codePoints ? impl_->anchorFor(object, caret)
                                             : std::max(0, caret - kBefore);
    if (start > caret) start = std::max(0, caret - kBefore);
    // Some fields (Qt's multi-line ones, GTK's text views) answer nothing at all for a
    // range that runs past the end of the text (single-line fields answer what there
    // is): there the text up to the caret and the character after it are asked
    // together, and an empty answer for the latter means the text ends at the caret.
    Impl::Info& info = impl_->infoOf(object);
    // Qt's fields are never asked past the end of their text (its multi-line ones warn
    // for every such read): they are read like the fields that answer nothing there.
    if (unit == TextUnit::utf16) info.emptyPastEnd = true;
    std::optional<std::string> t;
    int asked = caret + kAfter;
    if (!info.emptyPastEnd) {
      t = impl_->text(object, start, asked);
      if (!t) return WordShown::unknown;
    }
    if (info.emptyPastEnd || (caret > start && t->empty())) {
      info.emptyPastEnd = true;
      if (!impl_->available(object)) return WordShown::unknown;
      // The text up to the caret and the length of the whole: the character after the
      // caret is asked only when there is one (typing at the end, as a rule, there is
      // none), so no range past the end is ever asked.
      AtspiBatch batch(object);
      int before = batch.getText(start, caret);
      int count = batch.characterCount();
      if (!impl_->batchRan(object, batch)) return WordShown::unknown;
      t = batch.text(before);
      std::optional<int> length = batch.integer(count);
      if (!t || !length) return WordShown::unknown;
      if (caret < *length) {
        auto next = impl_->text(object, caret, caret + 1);
        if (!next) return WordShown::unknown;
        *t += *next;
      }
      // A whole character or nothing: the window then ends one past the caret, or at
      // the end of the text.
      asked = caret + 1;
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

std::optional<std::u16string> AtspiAccessibility::text(const Field& field,
                                                       platform::TextRange wanted) {
  auto* e = objectOf(field);
  if (!e || !impl_->initialised) return std::nullopt;
  const platform::TextRange* range = &wanted;
  if (range->location < 0 || range->length < 0) return std::nullopt;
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
    // A field that answers nothing past the end (and Qt's, which warn there) is asked
    // for its length first: a range that runs past it is not read at all.
    if (impl_->infoOf(object).emptyPastEnd || impl_->unitOf(object) == TextUnit::utf16) {
      std::optional<int> count = impl_->characterCount(object);
      if (!count) return std::nullopt;
      if (*end > *count) {
        if (*start == *count) impl_->windowEndsAt(object, *start);
        return std::nullopt;
      }
    }
    auto t = impl_->text(object, *start, *end);
    if (!t) return std::nullopt;
    result = utf::utf8ToUtf16(*t);
    // Where a range past the end answers nothing at all, nothing for the range right
    // after the window means the text ends there: what the edit's check needs to know.
    if (result.empty() && *end > *start && impl_->infoOf(object).emptyPastEnd) {
      impl_->windowEndsAt(object, *start);
    }
  }
  // A range past the end of the text is a failed read, not a shorter answer.
  if (static_cast<std::int64_t>(result.size()) != range->length) return std::nullopt;
  return result;
}

bool AtspiAccessibility::select(const Field& field, platform::TextRange wanted) {
  auto* e = objectOf(field);
  if (!e || !impl_->initialised) return false;
  AtspiAccessible* object = e->get();
  // The caret put back after a selection write that failed: that write may have timed
  // out and still be carried out, selecting the word the boundary key would then type
  // over. So this one call goes out even to an application that has just been left
  // alone for not answering; it comes after the selection and undoes it.
  const bool puttingBack = wanted.length == 0 && impl_->selectionSentTo == Impl::keyOf(object);
  if (puttingBack) {
    impl_->selectionSentTo.clear();
    impl_->quarantined.startCall();
  } else if (!impl_->available(object)) {
    return false;
  }
  if (!impl_->isText(object)) return false;
  AtspiText* text = ATSPI_TEXT(object);
  GError* error = nullptr;
  {
    // The selection read before this write no longer counts (forgotten below, once its
    // shape has chosen the call; the text edits forget it themselves).
    const platform::TextRange* range = &wanted;
    if (range->location < 0 || range->length < 0) return false;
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
    impl_->selectionSentTo = Impl::keyOf(object);
    for (int attempt = 0; attempt < 2; ++attempt, add = !add) {
      bool done = add ? atspi_text_add_selection(text, *start, *end, &error)
                      : atspi_text_set_selection(text, 0, *start, *end, &error);
      if (!impl_->ok(object, error)) {
        if (!impl_->available(object)) return false;
        done = false;
      }
      if (done) {
        // What the toolkit just took is what a read right after answers (the keyboard
        // is held, so only this program changes the field): where it is written in the
        // unit it is read in, it needs no round trip to be known.
        if (impl_->writesNativeUnits(object)) {
          impl_->knownSelection = {
              Impl::keyOf(object), {*start, *end}, g_get_monotonic_time(), true};
        }
        return true;
      }
    }
    return false;
  }
}

bool AtspiAccessibility::replaceSelection(const Field& field, std::u16string_view replacement) {
  auto* e = objectOf(field);
  if (!e || !impl_->initialised) return false;
  AtspiAccessible* object = e->get();
  if (!impl_->available(object) || !impl_->isText(object) || !impl_->isEditableText(object))
    return false;
  auto selection = impl_->nativeSelection(object);
  if (!selection) return false;
  return replaceText(object, selection->first, selection->second, std::nullopt,
                     std::u16string(replacement));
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
  // Qt's fields are never asked past the end of their text (see typedWordShown).
  if (unit == TextUnit::utf16) impl_->infoOf(object).emptyPastEnd = true;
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
  impl_->forgetText(object);
  // The deletion, the caret and the checks in one round trip: the application carries
  // them out in order, so the reads see the old text gone and the caret placed. Only the
  // insertion is awaited on its own: nothing is deleted unless it went in. A deletion
  // that fails leaves both words, which the check below sees.
  int caret = start + static_cast<int>(nativeLength);
  if (!impl_->available(object)) return false;
  AtspiBatch batch(object);
  int deletedAt = end > start ? batch.deleteText(start, end) : -1;
  int placedAt = batch.setCaretOffset(caret);
  // Which check fits what is known after the edited range: the reads go in the batch.
  enum class Check { toEndOfText, knownTail, characterCount };
  const Check check = !tail                                               ? Check::characterCount
                      : tail->toEnd && impl_->infoOf(object).emptyPastEnd ? Check::toEndOfText
                                                                          : Check::knownTail;
  int asked = caret;
  int read = -1, extra = -1;
  switch (check) {
    case Check::toEndOfText:
      // A read past the end answers nothing here: the text up to the end, and the length
      // of the whole, which must end there (never a range past the end).
      asked = caret + tail->length;
      read = batch.getText(start, asked);
      extra = batch.characterCount();
      break;
    case Check::knownTail:
      // One past the known text when the field ended there: nothing may have been added.
      asked = caret + tail->length + (tail->toEnd ? 1 : 0);
      read = batch.getText(start, asked);
      break;
    case Check::characterCount:
      read = batch.getText(start, caret);
      extra = batch.characterCount();
      break;
  }
  if (!impl_->batchRan(object, batch) || batch.done(placedAt) != true) return false;
  if (deletedAt >= 0 && batch.done(deletedAt) != true) return false;
  std::optional<std::string> written = batch.text(read);
  auto matches = [&](const std::string& after) {
    return written && written->size() == utf8.size() + after.size() &&
           written->compare(0, utf8.size(), utf8) == 0 &&
           written->compare(utf8.size(), std::string::npos, after) == 0;
  };
  bool verified = false;
  switch (check) {
    case Check::toEndOfText: {
      auto length = batch.integer(extra);
      verified = matches(tail->utf8) && length && *length == asked;
      // The window kept below ends at the end of the text.
      if (verified) asked += 1;
      break;
    }
    case Check::knownTail:
      verified = matches(tail->utf8);
      break;
    case Check::characterCount: {
      auto after = batch.integer(extra);
      verified = matches("") && after &&
                 *after == *countBefore - (end - start) + static_cast<int>(nativeLength);
      break;
    }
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

}  // namespace kavrin::linux_desktop
