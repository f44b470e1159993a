// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kavrin/platform/focused_field.h"

typedef struct _AtspiAccessible AtspiAccessible;

namespace kavrin::linux_desktop {

// How a toolkit counts positions and lengths on the accessibility bus. GTK (and the
// toolkits that follow ATK) counts offsets in code points and insertion lengths in
// UTF-8 bytes; Qt counts both in UTF-16 units. The monitor always speaks UTF-16; this
// is the one place that translates.
enum class TextUnit { codePoints, utf16 };

// Converts between a toolkit's offsets and UTF-16 offsets, given the text that starts
// at offset 0 (in UTF-8) up to at least the position in question.
std::optional<long> utf16FromNative(TextUnit unit, std::string_view prefix, long native);
std::optional<long> nativeFromUtf16(TextUnit unit, std::string_view prefix, long utf16);
// The length argument of an insertion of `text` in that toolkit.
long insertionLength(TextUnit unit, std::string_view text);

// The focused field over AT-SPI 2. The focused element is tracked from focus events (the
// bus has no "focused element" call); every call is bounded by a short timeout, and an
// application that stopped answering is left alone for a while so that a held key is
// never waiting on it for long.
class AtspiAccessibility final : public platform::FocusedField {
 public:
  AtspiAccessibility();
  ~AtspiAccessibility() override;

  // False when the accessibility bus cannot be reached at all.
  bool connected() const;
  // Told when a boundary key starts and stops being held: while it is, what the field
  // showed is kept for the correction (nobody else can type), and forgotten after.
  void setKeyHeld(bool held);
  // The process of the window with the keyboard (set by the desktop).
  std::function<std::optional<platform::ProcessID>()> frontmostProcess;
  // Called while a boundary key is held, before it is handed to the handler, with what
  // the keyboard typed since the last boundary: waits (until `deadline`, monotonic
  // seconds) until the focused field shows it before its caret, so that the word read is
  // the word typed. False when the field is still behind at the deadline: then it offers
  // no caret until the key is released, and the key goes through untouched.
  bool waitForTypedWord(const std::u32string& typed, double deadline);

  // Whether the desktop's accessibility bus is switched on (what trust means here), as
  // last seen: followed by signal, never read while a key is held.
  bool accessibilityBusEnabled();
  // Trust, on this desktop, is the accessibility bus's switch.
  bool accessGranted() override;
  bool requestAccess() override;
  platform::Field focused(platform::ProcessID pid) override;
  std::optional<platform::FieldRole> role(const platform::Field& field) override;
  bool isEnabled(const platform::Field& field) override;
  bool isSecret(const platform::Field& field) override;
  bool isEditable(const platform::Field& field) override;
  std::optional<platform::TextRange> selection(const platform::Field& field) override;
  std::optional<std::u16string> text(const platform::Field& field,
                                     platform::TextRange range) override;
  std::optional<std::u16string> wholeText(const platform::Field& field) override;
  bool select(const platform::Field& field, platform::TextRange range) override;
  bool replaceSelection(const platform::Field& field, std::u16string_view replacement) override;
  bool watchText(const platform::Field& field,
                 std::function<void(const platform::Field&)> changed) override;
  void unwatchText() override;
  // Called after every focus event.
  bool setFocusChangeHandler(std::function<void()> handler) override;

  // The element that has keyboard focus as far as focus events tell (null when none).
  platform::Field focusedElement() const;
  // Whether that element is a password field.
  bool focusIsSecure() const;
  // The process of the focused element, when known.
  std::optional<platform::ProcessID> focusedProcess() const;
  // Searches the desktop for the focused element (at start, or when events were lost).
  void findFocus();

  struct Impl;

 private:
  // The accessibility bus: taken from libatspi with the listeners on it, let go, and
  // looked for again once it has gone (the session's bus launcher restarted).
  void connectBus();
  void releaseBus();
  bool busAlive() const;
  bool reconnectIfGone();

  enum class WordShown { shown, behind, unknown };
  WordShown typedWordShown(AtspiAccessible* object, const std::u32string& expected,
                           double deadline);
  // countBefore: the character count before the edit, when the caller has read it;
  // otherwise it is read only when the text after `end` is not known already.
  bool replaceText(AtspiAccessible* object, int start, int end, std::optional<int> countBefore,
                   const std::u16string& replacement);

  std::unique_ptr<Impl> impl_;
};

}  // namespace kavrin::linux_desktop
