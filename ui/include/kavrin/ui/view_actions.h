// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the host hands the views as their closures. A view holds them as typed properties
// (null when absent) and calls trigger() / request(); the host builds them around its own
// functions:
//
//   auto* openSearch = new kavrin::ui::ViewAction([&] { showQuickSearch(); }, window);
//   view->setInitialProperties({{"settings", QVariant::fromValue(settings)},
//                               {"openSearch", QVariant::fromValue(openSearch)}, ...});

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <utility>

namespace kavrin::ui {

// A command without arguments ("open the dashboard", "quit").
class ViewAction : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Built by the host around one of its functions.")
 public:
  explicit ViewAction(std::function<void()> run = {}, QObject* parent = nullptr)
      : QObject(parent), run_(std::move(run)) {}
  Q_INVOKABLE void trigger() {
    ++count_;
    if (run_) run_();
  }
  int count() const { return count_; }  // how often it ran; for tests and diagnostics

 private:
  std::function<void()> run_;
  int count_ = 0;
};

// A command that takes one text (quick search's submit).
class TextAction : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Built by the host around one of its functions.")
 public:
  explicit TextAction(std::function<void(const QString&)> run = {}, QObject* parent = nullptr)
      : QObject(parent), run_(std::move(run)) {}
  Q_INVOKABLE void trigger(const QString& text) {
    last_ = text;
    ++count_;
    if (run_) run_(text);
  }
  int count() const { return count_; }
  QString last() const { return last_; }

 private:
  std::function<void(const QString&)> run_;
  QString last_;
  int count_ = 0;
};

// A question that may be cancelled: the application picker returns an identifier or
// nothing.
class TextRequest : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Built by the host around one of its functions.")
 public:
  explicit TextRequest(std::function<std::optional<QString>()> ask = {}, QObject* parent = nullptr)
      : QObject(parent), ask_(std::move(ask)) {}
  std::optional<QString> ask() const { return ask_ ? ask_() : std::nullopt; }
  // The answer as text, or null when cancelled.
  Q_INVOKABLE QVariant request() const {
    std::optional<QString> answer = ask();
    return answer ? QVariant(*answer) : QVariant();
  }

 private:
  std::function<std::optional<QString>()> ask_;
};

}  // namespace kavrin::ui
