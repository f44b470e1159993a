// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/selection_conversion.h"

#include <QCoreApplication>
#include <utility>

#include "kavrin/app/clipboard.h"
#include "kavrin/app/layout_service_provider.h"

namespace kavrin {

struct SelectionConversion::Attempt {
  // Set when the selection was read and converted but could not be written in place.
  std::optional<QString> converted;
};

namespace {

QString toQString(const std::u16string& text) {
  return QString::fromStdU16String(text);
}

}  // namespace

SelectionConversion::SelectionConversion(LayoutServiceProvider& provider, Services services)
    : provider_(provider), services_(std::move(services)) {}

SelectionConversion::~SelectionConversion() {
  *alive_ = false;
  // A paste still waiting gives the user's clipboard back now.
  if (running_ && saved_) services_.clipboard.restore(saved_);
}

QString SelectionConversion::couldNotConvertMessage() {
  return QCoreApplication::translate("SelectionConversion", "Не удалось преобразовать выделение.");
}

QString SelectionConversion::busyMessage() {
  return QCoreApplication::translate("SelectionConversion", "Выделение уже преобразуется.");
}

void SelectionConversion::run(std::function<void(Outcome)> done) {
  if (running_) {
    if (done) done(Outcome::busy);
    return;
  }
  running_ = true;
  failureMessage_.clear();
  done_ = std::move(done);
  saved_.reset();
  savedTaken_ = false;
  platform::Field element =
      services_.focusedElement ? services_.focusedElement() : platform::Field();
  if (element) {
    Attempt attempt;
    if (std::optional<Outcome> outcome = tryInPlace(element, attempt)) {
      finish(*outcome);
      return;
    }
    if (attempt.converted) {
      pasteConverted(*attempt.converted);
      return;
    }
  }
  copyThenConvert();
}

std::optional<SelectionConversion::Outcome> SelectionConversion::tryInPlace(
    const platform::Field& element, Attempt& attempt) {
  platform::FocusedField& access = services_.accessibility;
  std::optional<platform::TextRange> range = access.selection(element);
  // Not a text the desktop can read: the clipboard may still reach it.
  if (!range) return std::nullopt;
  if (range->length == 0) {
    convert(QString());
    return Outcome::failed;
  }
  std::optional<std::u16string> selected = access.text(element, *range);
  if (!selected) return std::nullopt;
  std::optional<QString> converted = convert(toQString(*selected));
  if (!converted) return Outcome::failed;

  std::u16string replacement = converted->toStdU16String();
  if (access.isEditable(element) && access.replaceSelection(element, replacement)) {
    platform::TextRange written{range->location, static_cast<std::int64_t>(replacement.size())};
    // The converted text is selected again, as the selection was, so converting twice
    // gives the original back.
    access.select(element, written);
    std::optional<std::u16string> readBack = access.text(element, written);
    if (readBack == replacement) return Outcome::inPlace;
  }
  // Refused or not verified: the paste puts the converted text over the selection (or at
  // the caret, where a refused edit left the selection removed).
  attempt.converted = std::move(converted);
  return std::nullopt;
}

void SelectionConversion::copyThenConvert() {
  saved_ = services_.clipboard.save();
  savedTaken_ = true;
  std::uint64_t before = services_.clipboard.changeCount();
  if (!services_.sendKey || !services_.sendKey(EditKey::copy)) {
    convert(std::nullopt);
    finish(Outcome::failed);
    return;
  }
  waitForCopy(before, services_.queue.now() + kCopyWait);
}

void SelectionConversion::waitForCopy(std::uint64_t before, double deadline) {
  if (services_.clipboard.changeCount() != before) {
    std::optional<QString> converted = convert(services_.clipboard.text());
    if (!converted) {
      services_.clipboard.restore(saved_);
      finish(Outcome::failed);
      return;
    }
    pasteConverted(*converted);
    return;
  }
  if (services_.queue.now() >= deadline) {
    // Nothing was copied: there was no selection to copy.
    convert(std::nullopt);
    finish(Outcome::failed);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  services_.queue.asyncAfter(kPollInterval, [this, alive, before, deadline] {
    if (alive.lock() && *alive.lock()) waitForCopy(before, deadline);
  });
}

void SelectionConversion::pasteConverted(const QString& converted) {
  if (!savedTaken_) {
    saved_ = services_.clipboard.save();
    savedTaken_ = true;
  }
  services_.clipboard.setText(converted);
  if (!services_.sendKey || !services_.sendKey(EditKey::paste)) {
    services_.clipboard.restore(saved_);
    finish(Outcome::failed);
    return;
  }
  // The application asks for the clipboard's contents when it handles the paste; the
  // converted text stays there until then, and the user's own comes back after.
  std::weak_ptr<bool> alive = alive_;
  services_.queue.asyncAfter(kPasteHold, [this, alive] {
    auto flag = alive.lock();
    if (!flag || !*flag) return;
    services_.clipboard.restore(saved_);
    finish(Outcome::throughClipboard);
  });
}

std::optional<QString> SelectionConversion::convert(const std::optional<QString>& text) {
  MemoryClipboard board(text);
  QString error;
  provider_.convertLayout(board, QString(), &error);
  if (!error.isEmpty()) {
    failureMessage_ = error;
    if (services_.notify) services_.notify(error);
    return std::nullopt;
  }
  return board.string();
}

void SelectionConversion::finish(Outcome outcome) {
  running_ = false;
  if (outcome == Outcome::failed && failureMessage_.isEmpty())
    failureMessage_ = couldNotConvertMessage();
  saved_.reset();
  savedTaken_ = false;
  if (auto done = std::move(done_)) {
    done_ = nullptr;
    done(outcome);
  }
}

}  // namespace kavrin
