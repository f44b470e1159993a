// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atspi/atspi.h>
#include <dbus/dbus.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kavrin::linux_desktop {

// Several text calls to one accessible sent at once and their answers awaited together.
// The application answers them in the order they were sent, so a held key waits for one
// round trip instead of one per call. Only for calls that do not depend on each other's
// answers: a call that fails does not stop the ones after it.
class AtspiBatch {
 public:
  explicit AtspiBatch(AtspiAccessible* object);
  ~AtspiBatch();
  AtspiBatch(const AtspiBatch&) = delete;
  AtspiBatch& operator=(const AtspiBatch&) = delete;

  // Each adds a call and returns the index its answer is read with.
  int getSelection(int number);        // Text.GetSelection -> (start, end)
  int caretOffset();                   // the Text CaretOffset property
  int characterCount();                // the Text CharacterCount property
  int getText(int start, int end);     // Text.GetText -> UTF-8
  int setCaretOffset(int offset);      // Text.SetCaretOffset -> done
  int deleteText(int start, int end);  // EditableText.DeleteText -> done

  // Sends every call, then waits for each answer for at most `timeoutMs` from sending.
  // False when nothing could be sent (no connection to the application).
  bool run(int timeoutMs);

  std::optional<std::pair<int, int>> range(int index) const;
  std::optional<int> integer(int index) const;
  std::optional<std::string> text(int index) const;
  std::optional<bool> done(int index) const;
  // Some call got no answer in time (as opposed to a prompt error).
  bool timedOut() const { return timedOut_; }

 private:
  enum class Kind { range, integerProperty, text, boolean };
  struct Call {
    Kind kind;
    DBusMessage* message = nullptr;
    DBusMessage* reply = nullptr;
  };
  int add(Kind kind, const char* interface, const char* member);
  int textProperty(const char* name);  // a Text property with an integer value
  DBusMessage* answer(int index, Kind kind) const;

  DBusConnection* connection_ = nullptr;
  std::string busName_;
  std::string path_;
  std::vector<Call> calls_;
  bool timedOut_ = false;
};

}  // namespace kavrin::linux_desktop
