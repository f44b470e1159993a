// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/ui/text_assistant_model.h"

#include <QCoreApplication>
#include <exception>

#include "kavrin/app/model_server_client.h"

namespace kavrin::ui {

namespace {
// Runs one text request at a time and exposes its progress, answer or error to a view. run() picks
// a source for the answer and watches the future, finish() stores the outcome, and cancel()
// abandons the wait. Changing the text or the action clears the previous outcome, since it
// belonged to the old input. Changes to busy, result, error and copied state are announced through
// stateChanged().
QString translated(const char* text) {
  return QCoreApplication::translate("TextAssistantView", text);
}
}  // namespace

TextAssistantModel::TextAssistantModel(QObject* parent) : QObject(parent) {}

void TextAssistantModel::setSettings(AppSettings* settings) {
  if (settings == settings_) return;
  settings_ = settings;
  emit settingsChanged();
}

TextAssistantModel::~TextAssistantModel() {
  // A request still running finishes on its worker; nobody waits for its answer.
  if (watcher_) watcher_->disconnect(this);
}

void TextAssistantModel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  emit textChanged();
  clearResult();
  // Needed even after clearResult(), which emits nothing when there was no outcome to clear.
  emit stateChanged();  // canRun follows the text
}

void TextAssistantModel::setAction(Action action) {
  if (action == action_) return;
  action_ = action;
  emit actionChanged();
  clearResult();
}

// An index outside allActions, such as -1 for no selection, leaves the current action in place.
void TextAssistantModel::setActionIndex(int index) {
  if (index < 0 || index >= static_cast<int>(LocalTextAssistant::allActions.size())) return;
  setAction(LocalTextAssistant::allActions[static_cast<size_t>(index)]);
}

QStringList TextAssistantModel::actionTitles() {
  return {translated(QT_TRANSLATE_NOOP("TextAssistantView", "Проверить русский текст")),
          translated(QT_TRANSLATE_NOOP("TextAssistantView", "Перевести на русский")),
          translated(QT_TRANSLATE_NOOP("TextAssistantView", "Перевести на английский"))};
}

bool TextAssistantModel::canRun() const {
  return !busy_ && !text_.trimmed().isEmpty();
}

QString TextAssistantModel::heading() const {
  // The match is exact: an answer that differs from the input only by a trailing space gets the
  // general heading.
  if (result_ && *result_ == text_ && action_ == Action::proofread) {
    return translated(QT_TRANSLATE_NOOP("TextAssistantView", "Текст без правок"));
  }
  return translated(QT_TRANSLATE_NOOP("TextAssistantView", "Результат"));
}

QString TextAssistantModel::copyTitle() const {
  return copied_ ? translated(QT_TRANSLATE_NOOP("TextAssistantView", "Скопировано"))
                 : translated(QT_TRANSLATE_NOOP("TextAssistantView", "Скопировать"));
}

void TextAssistantModel::clearResult() {
  if (!result_ && !error_ && !copied_) return;
  result_.reset();
  error_.reset();
  copied_ = false;
  emit stateChanged();
}

void TextAssistantModel::run() {
  if (!canRun()) return;
  clearResult();
  busy_ = true;
  emit stateChanged();
  QFuture<QString> future;
  // An injected replier_ takes precedence over the settings, and without settings the local
  // assistant answers. A throw while starting must reset busy_, or canRun() would stay false.
  try {
    // The text as typed, not trimmed.
    if (replier_) {
      future = replier_(text_, action_);
    } else if (settings_ && settings_->assistantUsesServer()) {
      future = ModelServerClient::reply(
          text_, action_, {settings_->assistantServerAddress(), settings_->assistantServerModel()});
    } else {
      future = LocalTextAssistant::reply(text_, action_);
    }
  } catch (const LocalTextAssistant::Failure& failure) {
    error_ = failure.message();
    busy_ = false;
    emit stateChanged();
    return;
  } catch (const std::exception& failure) {
    error_ = QCoreApplication::translate("LocalTextAssistant", failure.what());
    busy_ = false;
    emit stateChanged();
    return;
  }
  future_ = future;
  watcher_ = std::make_unique<QFutureWatcher<QString>>();
  // Connected before setFuture(), so the finished signal of a future that is already done is not
  // missed.
  connect(watcher_.get(), &QFutureWatcher<QString>::finished, this,
          [this, future] { finish(future); });
  watcher_->setFuture(future);
}

void TextAssistantModel::cancel() {
  if (!busy_) return;
  // Disconnecting keeps finish() from running for this request, so busy_ has to be reset here.
  if (watcher_) watcher_->disconnect(this);
  future_.cancel();
  busy_ = false;
  emit stateChanged();
}

void TextAssistantModel::finish(QFuture<QString> future) {
  try {
    future.waitForFinished();  // rethrows the failure, which also marks it cancelled
    // A future cancelled without an exception leaves both result_ and error_ empty.
    if (!future.isCanceled()) result_ = future.result();
  } catch (const LocalTextAssistant::Failure& failure) {
    error_ = failure.message();
  } catch (const std::exception& failure) {
    // The exception's what() text serves as the translation key, while a Failure supplies its own
    // message.
    error_ = QCoreApplication::translate("LocalTextAssistant", failure.what());
  } catch (...) {
    error_ = translated(QT_TRANSLATE_NOOP("TextAssistantView", "Не удалось получить ответ."));
  }
  busy_ = false;
  emit stateChanged();
}

void TextAssistantModel::copy() {
  if (!result_) return;
  if (!clipboard_) clipboard_ = std::make_shared<SystemClipboard>();
  clipboard_->clearContents();
  clipboard_->setString(*result_);
  // Reading the clipboard back means copied_ becomes true only if the exact result arrived there.
  std::optional<QString> written = clipboard_->string();
  copied_ = written && *written == *result_;
  emit stateChanged();
}

}  // namespace kavrin::ui
