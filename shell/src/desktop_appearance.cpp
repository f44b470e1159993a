#include "kavrin/shell/desktop_appearance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace kavrin {

bool desktopPrefersDark() {
  // The desktop portal's setting: 1 prefers dark, 2 prefers light, 0 says nothing.
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.portal.Desktop"),
      QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Settings"), QStringLiteral("Read"));
  call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
  QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 300);
  if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
    QVariant value = reply.arguments().first();
    // The answer is a variant inside a variant.
    while (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
    bool ok = false;
    uint scheme = value.toUInt(&ok);
    if (ok && scheme == 1) return true;
    if (ok && scheme == 2) return false;
  }
  return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

}  // namespace kavrin
