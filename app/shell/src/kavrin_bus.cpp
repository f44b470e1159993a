#include "kavrin/shell/kavrin_bus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QMetaObject>
#include <utility>

namespace kavrin {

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
  thread_.wait();
  object_.reset();
}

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
  object_->moveToThread(&thread_);
  registered_ = bus.registerObject(QString::fromLatin1(kObjectPath), object_.get(),
                                   QDBusConnection::ExportScriptableSlots);
  return registered_;
}

bool KavrinBusService::callRunning(const QString& method, QString* error) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    if (error) *error = QStringLiteral("нет сеансовой шины D-Bus");
    return false;
  }
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kServiceName),
                                                     QString::fromLatin1(kObjectPath),
                                                     QString::fromLatin1(kInterface), method);
  QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
  if (reply.type() == QDBusMessage::ReplyMessage) return true;
  if (error) *error = reply.errorMessage();
  return false;
}

QString KavrinBusService::convertOnServiceThread(const QString& text, QString* error,
                                                 QString* errorName) {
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
  if (error->isEmpty()) {
    // A burst of calls is counted by one turn of the main loop.
    if (uncounted_.fetch_add(1) == 0) runOnMainThread(&KavrinBusService::countConversions);
  }
  return converted;
}

void KavrinBusService::runOnMainThread(void (KavrinBusService::*what)()) {
  QMetaObject::invokeMethod(
      this, [this, what] { (this->*what)(); }, Qt::QueuedConnection);
}

void KavrinBusService::countConversions() {
  const int count = uncounted_.exchange(0);
  if (count > 0 && handlers_.converted) handlers_.converted(count);
}

void KavrinBusService::convertSelection() {
  if (handlers_.convertSelection) handlers_.convertSelection();
}

void KavrinBusService::reopen() {
  if (handlers_.reopen) handlers_.reopen();
}

QString KavrinBusObject::ConvertLayout(const QString& text) {
  QString message;
  QString name;
  QString converted = service_.convertOnServiceThread(text, &message, &name);
  if (!message.isEmpty()) {
    sendErrorReply(name.isEmpty() ? QStringLiteral("app.kavrin.Kavrin.Error.Failed") : name,
                   message);
    return {};
  }
  return converted;
}

// Both answer at once and run from the main loop: a caller on the bus never waits for
// the work, and the work never runs inside a bus call.
void KavrinBusObject::ConvertSelection() {
  service_.runOnMainThread(&KavrinBusService::convertSelection);
}

void KavrinBusObject::Reopen() {
  service_.runOnMainThread(&KavrinBusService::reopen);
}

}  // namespace kavrin
