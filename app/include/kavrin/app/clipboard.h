// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <optional>
#include <utility>

class QClipboard;

namespace kavrin {

// The plain-text side of a clipboard, as the Services provider uses it.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  // The plain text on the clipboard, or nothing when it holds none.
  virtual std::optional<QString> string() const = 0;
  virtual void clearContents() = 0;
  virtual void setString(const QString& text) = 0;
};

// The desktop's clipboard (or, with Selection, the primary selection) through Qt.
// Needs a QGuiApplication.
class SystemClipboard : public Clipboard {
 public:
  enum class Mode { Clipboard, Selection };
  explicit SystemClipboard(Mode mode = Mode::Clipboard);
  std::optional<QString> string() const override;
  void clearContents() override;
  void setString(const QString& text) override;

 private:
  Mode mode_;
};

// A clipboard in memory, for tests and for callers that hand text over directly.
class MemoryClipboard : public Clipboard {
 public:
  MemoryClipboard() = default;
  explicit MemoryClipboard(std::optional<QString> text) : text_(std::move(text)) {}
  std::optional<QString> string() const override { return text_; }
  void clearContents() override { text_.reset(); }
  void setString(const QString& text) override { text_ = text; }

 private:
  std::optional<QString> text_;
};

}  // namespace kavrin
