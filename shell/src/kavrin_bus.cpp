// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/shell/kavrin_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMetaObject>
#include <utility>

namespace kavrin {

// Holds the application's name on the session bus, which makes it the single instance, and answers
// calls sent to that name. claim() takes the name and exports a bus object living on its own
// thread. There ConvertLayout is answered directly, so it need not wait for the main loop, while
// the other methods are queued to the thread of the service. The handlers therefore run on two
// threads: convertLayout on the bus thread, the rest on the service's. The atomic counter of
// finished conversions is what both sides share. callRunning() is the client side, for a process
// that wants the running instance to act.
KavrinBusService::KavrinBusService(Handlers handlers, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)) {
  thread_.setObjectName(QStringLiteral("kavrin-bus"));
}

KavrinBusService::~KavrinBusService() {
  if (registered_) {
    // No call reaches the object once it is unregistered; then its thread can end.
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(QString::fromLatin1(kObjectPath));
    bus.unregisterService(QString::fromLatin1(kServiceName));
  }
  // The thread ends first, so nothing runs in the object while it goes.
  thread_.quit();
  // A conversion already running on the thread is finished before this returns. If claim() never
  // started the thread, quit() and wait() have nothing to do.
  thread_.wait();
  object_.reset();
}

// True means that the name is held and the object is exported. False does not tell a missing bus
// from a name already taken; the entry then tries callRunning() to find out.
bool KavrinBusService::claim() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  // The name is not queued for: a second instance learns at once that one runs.
  QDBusConnectionInterface* daemon = bus.interface();
  if (!daemon) return false;
  QDBusReply<QDBusConnectionInterface::RegisterServiceReply> reply = daemon->registerService(
      QString::fromLatin1(kServiceName), QDBusConnectionInterface::DontQueueService,
      QDBusConnectionInterface::DontAllowReplacement);
  if (!reply.isValid() || reply.value() != QDBusConnectionInterface::ServiceRegistered)
    return false;
  object_ = std::make_unique<KavrinBusObject>(*this);
  thread_.start();
  // QtDBus delivers a call in the thread its object lives in, so the move comes before the
  // registration; otherwise an early call could run on the main thread.
  object_->moveToThread(&thread_);
  registered_ = bus.registerObject(QString::fromLatin1(kObjectPath), object_.get(),
                                   QDBusConnection::ExportScriptableSlots);
  return registered_;
}

// Blocks until the reply or the timeout and drops any values the reply carries. Without a bus
// errorName stays untouched, so a caller can tell errors sent by Kavrin by their name.
bool KavrinBusService::callRunning(const QString& method, QString* error, QString* errorName,
                                   int timeoutMs) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    if (error) *error = QCoreApplication::translate("KavrinBusService", "нет сеансовой шины D-Bus");
    return false;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kServiceName),
                                                     QString::fromLatin1(kObjectPath),
                                                     QString::fromLatin1(kInterface), method);
  QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
  if (reply.type() == QDBusMessage::ReplyMessage) return true;
  if (error) *error = reply.errorMessage();
  if (errorName) *errorName = reply.errorName();
  return false;
}

// Both out pointers must be non-null, and *error must be empty on entry, because an empty *error
// afterwards means success.
QString KavrinBusService::convertOnServiceThread(const QString& text, QString* error,
                                                 QString* errorName) {
  // size() counts UTF-16 units, so a character outside the basic plane counts as two. Text exactly
  // at the limit passes.
  if (text.size() > kMaximumTextLength) {
    *errorName = QStringLiteral("app.kavrin.Kavrin.Error.TextTooLarge");
    *error = QCoreApplication::translate("KavrinBusService",
                                         "Текст слишком длинный: можно преобразовать не больше "
                                         "%1 знаков за раз.")
                 .arg(kMaximumTextLength);
    return {};
  }
  QString converted =
      handlers_.convertLayout ? handlers_.convertLayout(text, error, errorName) : text;
  // If three conversions finish before the main loop turns, fetch_add returns 0, 1 and 2: only the
  // first queues a count, which then reports 3.
  if (error->isEmpty()) {
    // A burst of calls is counted by one turn of the main loop.
    if (uncounted_.fetch_add(1) == 0) runOnMainThread(&KavrinBusService::countConversions);
  }
  return converted;
}

void KavrinBusService::runOnMainThread(void (KavrinBusService::*what)()) {
  // With the service as context the call runs on its thread, and is dropped if the service is
  // destroyed first.
  QMetaObject::invokeMethod(
      this, [this, what] { (this->*what)(); }, Qt::QueuedConnection);
}

void KavrinBusService::countConversions() {
  // Reading and zeroing in one step loses nothing: a conversion finishing just afterwards sees 0
  // and queues the next count.
  const int count = uncounted_.exchange(0);
  if (count > 0 && handlers_.converted) handlers_.converted(count);
}

void KavrinBusService::convertSelection(const QDBusMessage& call) {
  // The caller waits for the outcome; the answer may be sent from any thread.
  auto answer = [call](const std::optional<QString>& failure) {
    // The captured copy of the call lets the reply go out long after this method has returned. No
    // failure text means a plain, empty reply.
    QDBusConnection::sessionBus().send(
        failure ? call.createErrorReply(QStringLiteral("app.kavrin.Kavrin.Error.NotConverted"),
                                        *failure)
                : call.createReply());
  };
  if (handlers_.convertSelection)
    handlers_.convertSelection(answer);
  else
    answer(std::nullopt);
}

void KavrinBusService::reopen() {
  if (handlers_.reopen) handlers_.reopen();
}

void KavrinBusService::showQuickSearch() {
  if (handlers_.showQuickSearch) handlers_.showQuickSearch();
}

QString KavrinBusObject::ConvertLayout(const QString& text) {
  QString message;
  QString name;
  QString converted = service_.convertOnServiceThread(text, &message, &name);
  if (!message.isEmpty()) {
    // Once an error reply is sent, QtDBus ignores the slot's return value, so the empty string
    // below never reaches the caller.
    sendErrorReply(name.isEmpty() ? QStringLiteral("app.kavrin.Kavrin.Error.Failed") : name,
                   message);
    return {};
  }
  return converted;
}

// They run from the main loop, never inside the bus call; ConvertSelection answers once
// the conversion has ended, Reopen and ShowQuickSearch at once.
void KavrinBusObject::ConvertSelection() {
  // Without this QtDBus would reply as soon as the slot returns, before the outcome is known. The
  // message is copied here because it is available only during the call.
  setDelayedReply(true);
  QDBusMessage call = message();
  KavrinBusService* service = &service_;
  QMetaObject::invokeMethod(
      service, [service, call] { service->convertSelection(call); }, Qt::QueuedConnection);
}

// The automatic reply tells the caller only that the request was queued, not that a window is
// showing.
void KavrinBusObject::Reopen() {
  service_.runOnMainThread(&KavrinBusService::reopen);
}

void KavrinBusObject::ShowQuickSearch() {
  service_.runOnMainThread(&KavrinBusService::showQuickSearch);
}

}  // namespace kavrin
