#include "kavrin/shell/kavrin_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QTimer>
#include <utility>

namespace kavrin {

KavrinBusService::KavrinBusService(Handlers handlers, QObject* parent)
    : QObject(parent), handlers_(std::move(handlers)) {}

KavrinBusService::~KavrinBusService() {
  if (!registered_) return;
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterObject(QString::fromLatin1(kObjectPath));
  bus.unregisterService(QString::fromLatin1(kServiceName));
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
  registered_ = bus.registerObject(QString::fromLatin1(kObjectPath), this,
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

QString KavrinBusService::ConvertLayout(const QString& text) {
  QString message;
  QString name;
  QString converted =
      handlers_.convertLayout ? handlers_.convertLayout(text, &message, &name) : text;
  if (!message.isEmpty()) {
    sendErrorReply(name.isEmpty() ? QStringLiteral("app.kavrin.Kavrin.Error.Failed") : name,
                   message);
    return {};
  }
  return converted;
}

// Both answer at once and run from the event loop: a caller on the bus never waits for
// the work, and the work never runs inside a bus call.
void KavrinBusService::ConvertSelection() {
  QTimer::singleShot(0, this, [this] {
    if (handlers_.convertSelection) handlers_.convertSelection();
  });
}

void KavrinBusService::ShowQuickSearch() {
  QTimer::singleShot(0, this, [this] {
    if (handlers_.showQuickSearch) handlers_.showQuickSearch();
  });
}

void KavrinBusService::Reopen() {
  QTimer::singleShot(0, this, [this] {
    if (handlers_.reopen) handlers_.reopen();
  });
}

}  // namespace kavrin
