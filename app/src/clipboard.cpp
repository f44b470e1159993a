// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kavrin {

namespace {

// Gives text access to either the regular clipboard or the selection, as fixed by the mode at
// construction. Each operation fetches the Qt clipboard anew, and without a GUI application reads
// yield no value while writes and clears do nothing.
QClipboard::Mode clipboardMode(SystemClipboard::Mode mode) {
  return mode == SystemClipboard::Mode::Selection ? QClipboard::Selection : QClipboard::Clipboard;
}

// The cast also gives null when no application object exists yet.
QClipboard* clipboard() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                      : nullptr;
}

}  // namespace

SystemClipboard::SystemClipboard(Mode mode) : mode_(mode) {}

std::optional<QString> SystemClipboard::string() const {
  QClipboard* board = clipboard();
  if (!board) return std::nullopt;
  const QMimeData* data = board->mimeData(clipboardMode(mode_));
  // No text gives an empty optional, which callers can tell apart from text of zero length.
  if (!data || !data->hasText()) return std::nullopt;
  return data->text();
}

void SystemClipboard::clearContents() {
  if (QClipboard* board = clipboard()) board->clear(clipboardMode(mode_));
}

void SystemClipboard::setString(const QString& text) {
  if (QClipboard* board = clipboard()) board->setText(text, clipboardMode(mode_));
}

}  // namespace kavrin
