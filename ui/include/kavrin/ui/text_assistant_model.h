// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "kavrin/app/app_settings.h"
#include "kavrin/app/clipboard.h"
#include "kavrin/app/local_text_assistant.h"

namespace kavrin::ui {

// The text assistant's whole state: the source text, the chosen action, a running
// request, its answer or error, and whether the answer was copied.
class TextAssistantModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(int action READ actionIndex WRITE setActionIndex NOTIFY actionChanged)
  Q_PROPERTY(QStringList actionTitles READ actionTitles CONSTANT)
  Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
  Q_PROPERTY(bool hasResult READ hasResult NOTIFY stateChanged)
  Q_PROPERTY(QString result READ resultText NOTIFY stateChanged)
  Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
  Q_PROPERTY(QString error READ errorText NOTIFY stateChanged)
  Q_PROPERTY(bool copied READ copied NOTIFY stateChanged)
  Q_PROPERTY(bool canRun READ canRun NOTIFY stateChanged)
  Q_PROPERTY(QString heading READ heading NOTIFY stateChanged)
  Q_PROPERTY(QString copyTitle READ copyTitle NOTIFY stateChanged)
  // Where the answers come from: the runner, or the model server the settings name.
  // Without settings, the runner.
  Q_PROPERTY(kavrin::AppSettings* settings READ settings WRITE setSettings NOTIFY settingsChanged)
 public:
  using Action = LocalTextAssistant::Action;
  // Starts one request; the future holds the answer or the exception whose what() is
  // the user-facing message.
  using Replier = std::function<QFuture<QString>(const QString&, Action)>;

  explicit TextAssistantModel(QObject* parent = nullptr);
  ~TextAssistantModel() override;

  // For tests and hosts without the real model runner or clipboard; it goes before the
  // settings' choice.
  void setReplier(Replier replier) { replier_ = std::move(replier); }
  AppSettings* settings() const { return settings_; }
  void setSettings(AppSettings* settings);
  void setClipboard(std::shared_ptr<Clipboard> clipboard) { clipboard_ = std::move(clipboard); }

  QString text() const { return text_; }
  void setText(const QString& text);
  Action action() const { return action_; }
  void setAction(Action action);
  int actionIndex() const { return static_cast<int>(action_); }
  void setActionIndex(int index);
  static QStringList actionTitles();

  bool busy() const { return busy_; }
  const std::optional<QString>& result() const { return result_; }
  bool hasResult() const { return result_.has_value(); }
  QString resultText() const { return result_.value_or(QString()); }
  const std::optional<QString>& error() const { return error_; }
  bool hasError() const { return error_.has_value(); }
  QString errorText() const { return error_.value_or(QString()); }
  bool copied() const { return copied_; }

  // "Выполнить": not while busy, not for a blank text.
  bool canRun() const;
  // "Текст без правок" for a proofread that changed nothing, "Результат" otherwise.
  QString heading() const;
  QString copyTitle() const;

  Q_INVOKABLE void run();
  // Gives up on the running request (the runner is ended, the server's connection
  // closed) and returns to idle; the text stays.
  Q_INVOKABLE void cancel();
  Q_INVOKABLE void clearResult();
  Q_INVOKABLE void copy();

 signals:
  void textChanged();
  void actionChanged();
  void stateChanged();
  void settingsChanged();

 private:
  void finish(QFuture<QString> future);

  QString text_;
  std::optional<QString> result_;
  std::optional<QString> error_;
  Action action_ = Action::proofread;
  bool busy_ = false;
  bool copied_ = false;
  Replier replier_;
  AppSettings* settings_ = nullptr;
  QFuture<QString> future_;
  std::shared_ptr<Clipboard> clipboard_;
  std::unique_ptr<QFutureWatcher<QString>> watcher_;
};

}  // namespace kavrin::ui
