// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "kavrin/platform/focused_field.h"
#include "kavrin/platform/main_queue.h"

namespace kavrin {

class LayoutServiceProvider;

// The clipboard as the selection conversion needs it: its text, a whole copy of what it
// holds (every format) to put back afterwards, and a count that grows on every change.
class ConversionClipboard {
 public:
  struct Contents {
    virtual ~Contents() = default;
  };
  virtual ~ConversionClipboard() = default;
  virtual std::optional<QString> text() const = 0;
  virtual void setText(const QString& text) = 0;
  // None when the clipboard holds nothing.
  virtual std::shared_ptr<Contents> save() const = 0;
  // Puts saved contents back; none empties the clipboard.
  virtual void restore(const std::shared_ptr<Contents>& contents) = 0;
  virtual std::uint64_t changeCount() const = 0;
};

// The two editing shortcuts the clipboard path presses in the focused application.
enum class EditKey { copy, paste };

// Converts the selected text of the focused field between the Russian and the English
// layout with the services provider, and puts the result where the selection was.
//
// First in the focused field: the selection is read, replaced in place, and the new text
// selected again; the edit counts only when the field reads back the converted text as its
// selection. Where the field cannot be edited that way (or nothing accessible has the
// focus), through the clipboard: the selection is copied, converted and pasted, and the
// user's clipboard is put back once the application has taken the paste.
//
// Main thread only; the clipboard path waits on the main queue, never blocking it.
class SelectionConversion {
 public:
  struct Services {
    platform::FocusedField& accessibility;
    // The field with keyboard focus (null when none is known).
    std::function<platform::Field()> focusedElement;
    ConversionClipboard& clipboard;
    // Presses the shortcut in the focused application; false when it could not.
    std::function<bool(EditKey)> sendKey;
    platform::MainQueue& queue;
    // Shows a failure message to the user.
    std::function<void(const QString&)> notify;
  };

  enum class Outcome { inPlace, throughClipboard, failed, busy };

  // How long the clipboard path waits for the copy to arrive, and how long the converted
  // text stays on the clipboard for the application to paste it.
  static constexpr double kCopyWait = 0.6;
  static constexpr double kPasteHold = 0.4;
  static constexpr double kPollInterval = 0.01;

  SelectionConversion(LayoutServiceProvider& provider, Services services);
  ~SelectionConversion();
  SelectionConversion(const SelectionConversion&) = delete;
  SelectionConversion& operator=(const SelectionConversion&) = delete;

  // Starts one conversion; `done` is told how it ended (at once, or after the clipboard
  // path's waits). A second request while one is under way answers busy.
  void run(std::function<void(Outcome)> done = {});
  bool running() const { return running_; }
  // What the user was told about the last run that failed (empty after one that did not).
  const QString& failureMessage() const { return failureMessage_; }
  // Said when the conversion failed without a reason of its own (a key that could not be
  // pressed) and when one is under way already.
  static QString couldNotConvertMessage();
  static QString busyMessage();

 private:
  struct Attempt;
  std::optional<Outcome> tryInPlace(const platform::Field& element, Attempt& attempt);
  void copyThenConvert();
  void waitForCopy(std::uint64_t before, double deadline);
  void pasteConverted(const QString& converted);
  // Runs the provider on `text`: the converted text, or none after telling the user why.
  std::optional<QString> convert(const std::optional<QString>& text);
  void finish(Outcome outcome);

  LayoutServiceProvider& provider_;
  Services services_;
  bool running_ = false;
  QString failureMessage_;
  std::function<void(Outcome)> done_;
  std::shared_ptr<ConversionClipboard::Contents> saved_;
  bool savedTaken_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kavrin
