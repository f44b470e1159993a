// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "kavrin/platform/handle.h"
#include "kavrin/platform/identity.h"

namespace kavrin::platform {

// One text field of an application. Equal handles are the same field, however the
// backend reached it.
using Field = Handle<struct FieldTag>;

// A stretch of a field's text in UTF-16 units; a caret is an empty range.
struct TextRange {
  std::int64_t location = 0;
  std::int64_t length = 0;
  std::int64_t end() const { return location + length; }
  friend bool operator==(const TextRange&, const TextRange&) = default;
};

// The kinds of field the monitor edits, and everything else that can hold the focus.
enum class FieldRole { textField, textArea, searchField, comboBox, other };

// The field with the keyboard focus, as the typing monitor and the selection conversion
// use it: the text around the caret, the selection, a replacement of the selection that
// the field confirms, whether it is secret, and a notice when its text changes. Every
// call that fails answers none or false; the caller never needs to know why. Positions
// are UTF-16 units whatever the toolkit counts in.
class FocusedField {
 public:
  virtual ~FocusedField() = default;

  // Whether the desktop lets this program read and edit other programs' fields (on Linux:
  // the accessibility bus is switched on).
  virtual bool accessGranted() = 0;
  // The same, asked of the desktop now, and switched on (or the user asked to) when it
  // is off.
  virtual bool requestAccess() = 0;

  // The field with the keyboard focus in the application of `pid`: the focused element
  // when it is a text field, otherwise the text field it is part of (looked for a few
  // levels up). Null when that application has no such field or the desktop's focus is
  // in another process.
  virtual Field focused(ProcessID pid) = 0;

  // What the field is; none when it cannot be read.
  virtual std::optional<FieldRole> role(const Field& field) = 0;
  // False only when the field says it is disabled.
  virtual bool isEnabled(const Field& field) = 0;
  // True only when the field says it is a password (or PIN) field.
  virtual bool isSecret(const Field& field) = 0;
  // Whether its text takes edits (replaceSelection); false when that cannot be read.
  virtual bool isEditable(const Field& field) = 0;

  // The selection, or the caret as an empty range.
  virtual std::optional<TextRange> selection(const Field& field) = 0;
  // The text of `range`; none when it starts past the end of the text. A range that runs
  // past the end answers none or only what there is, as the toolkit does: callers compare
  // what they read with what they expect.
  virtual std::optional<std::u16string> text(const Field& field, TextRange range) = 0;
  // The whole text (diagnostics and tests: the monitor reads only near the caret).
  virtual std::optional<std::u16string> wholeText(const Field& field) = 0;
  // Selects `range` (an empty one places the caret).
  virtual bool select(const Field& field, TextRange range) = 0;
  // Replaces the selected text by `replacement` and puts the caret after it. True when
  // the field took it: a backend that can read it back does so before it answers.
  virtual bool replaceSelection(const Field& field, std::u16string_view replacement) = 0;

  // Watches one field's text: `changed` is called on the main thread after each change,
  // until unwatchText or the next watchText. False when the field cannot be watched.
  virtual bool watchText(const Field& field, std::function<void(const Field&)> changed) = 0;
  virtual void unwatchText() = 0;

  // A backend told of focus changes as they happen calls `handler` (on the main thread)
  // after each one, and answers true: its caller need not poll the focus while nothing
  // happens. False where the focus can only be polled. An empty handler stops the calls.
  virtual bool setFocusChangeHandler(std::function<void()> handler) {
    (void)handler;
    return false;
  }

  // How a verified replacement ended.
  enum class Replaced { yes, refused, notVerified };
  // Replaces the text of `range` by `replacement`: selects the range, makes sure the
  // selection is that range (a click meanwhile stops the edit), replaces it and reads the
  // replacement back. When it fails once the selection was asked for, the caret goes back
  // to `caretOnFailure`. The caret after a success stands after the replacement.
  Replaced replaceRange(const Field& field, TextRange range, std::u16string_view replacement,
                        std::int64_t caretOnFailure) {
    if (!isEditable(field)) return Replaced::refused;
    auto putCaretBack = [&] { select(field, TextRange{caretOnFailure, 0}); };
    if (!select(field, range)) {
      // A write that failed by timing out may still be carried out: the range would then
      // stand selected when the boundary key is let through, and the key would type over it.
      putCaretBack();
      return Replaced::refused;
    }
    // The last call before the write: the write replaces whatever is selected when it
    // arrives, so a click after this read would take the replacement. Nothing else may be
    // asked in between; a misplaced write is then caught by the read-back below.
    if (selection(field) != range) {
      putCaretBack();
      return Replaced::refused;
    }
    if (!replaceSelection(field, replacement)) {
      putCaretBack();
      return Replaced::refused;
    }
    const TextRange written{range.location, static_cast<std::int64_t>(replacement.size())};
    if (text(field, written) != std::u16string(replacement)) {
      putCaretBack();
      return Replaced::notVerified;
    }
    return Replaced::yes;
  }
};

}  // namespace kavrin::platform
