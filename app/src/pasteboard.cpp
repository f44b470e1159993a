/*
 * Reads, clears and writes plain text on one of Qt's two clipboards, the ordinary one or the mouse
 * selection, chosen by the mode given at construction. Without a GUI application a read returns
 * nullopt and a write does nothing.
 */
#include "kavrin/app/pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kavrin {

namespace {

QClipboard::Mode clipboardMode(ClipboardPasteboard::Mode mode) {
  return mode == ClipboardPasteboard::Mode::Selection ? QClipboard::Selection
                                                      : QClipboard::Clipboard;
}

// The cast gives null both when no application exists and when it is a plain QCoreApplication,
// which has no clipboard.
QClipboard* clipboard() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                      : nullptr;
}

}  // namespace

ClipboardPasteboard::ClipboardPasteboard(Mode mode) : mode_(mode) {}

std::optional<QString> ClipboardPasteboard::string() const {
  QClipboard* board = clipboard();
  if (!board) return std::nullopt;
  const QMimeData* data = board->mimeData(clipboardMode(mode_));
  if (!data || !data->hasText()) return std::nullopt;
  return data->text();
}

void ClipboardPasteboard::clearContents() {
  if (QClipboard* board = clipboard()) board->clear(clipboardMode(mode_));
}

void ClipboardPasteboard::setString(const QString& text) {
  if (QClipboard* board = clipboard()) board->setText(text, clipboardMode(mode_));
}

}  // namespace kavrin
