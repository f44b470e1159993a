// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/shell/desktop_appearance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace kavrin {

namespace {

// Decides whether the desktop wants dark colours, asking the settings portal over the session bus
// first and falling back on the application palette. desktopPrefersDark answers once, while
// DesktopAppearance remembers the last portal value and the last answer. Portal signals and
// palette events both end in update, which emits changed only when the answer flips.
constexpr char kPortal[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kSettings[] = "org.freedesktop.portal.Settings";

// A colour-scheme value however deeply the portal wrapped it: 0, 1 or 2, else -1.
int schemeOf(QVariant value) {
  while (value.canConvert<QDBusVariant>()) value = value.value<QDBusVariant>().variant();
  bool ok = false;
  uint scheme = value.toUInt(&ok);
  return ok && scheme <= 2 ? static_cast<int>(scheme) : -1;
}

// Gives -1 when the call fails, times out or returns nothing usable, which darkFor treats like 0.
int readPortalScheme() {
  QDBusMessage call =
      QDBusMessage::createMethodCall(QString::fromLatin1(kPortal), QString::fromLatin1(kPortalPath),
                                     QString::fromLatin1(kSettings), QStringLiteral("Read"));
  call << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
  // Blocks the calling thread for at most 300 ms, so a silent portal cannot stall it longer.
  QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 300);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return -1;
  return schemeOf(reply.arguments().first());
}

bool paletteIsDark() {
  // Lightness runs from 0 to 255: a window colour of #202020 gives 32 and counts as dark, #F0F0F0
  // gives 240 and does not.
  return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

// 1 prefers dark, 2 prefers light, 0 (or nothing) leaves it to the palette.
bool darkFor(int scheme) {
  if (scheme == 1) return true;
  if (scheme == 2) return false;
  return paletteIsDark();
}

}  // namespace

bool desktopPrefersDark() {
  return darkFor(readPortalScheme());
}

DesktopAppearance::DesktopAppearance(QObject* parent) : QObject(parent) {
  // The starting state is set directly, without emitting changed.
  portalScheme_ = readPortalScheme();
  dark_ = darkFor(portalScheme_);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (bus.isConnected()) {
    // SLOT matches by text, so the parameter types here must follow the slot's declaration.
    bus.connect(QString::fromLatin1(kPortal), QString::fromLatin1(kPortalPath),
                QString::fromLatin1(kSettings), QStringLiteral("SettingChanged"), this,
                SLOT(settingChanged(QString, QString, QDBusVariant)));
  }
  // A filter on the application object sees events for other objects too, hence the watched check
  // in eventFilter.
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

void DesktopAppearance::settingChanged(const QString& group, const QString& key,
                                       const QDBusVariant& value) {
  if (group != QLatin1String("org.freedesktop.appearance") || key != QLatin1String("color-scheme"))
    return;
  int scheme = schemeOf(value.variant());
  // An unreadable value keeps the previous scheme and answer.
  if (scheme < 0) return;
  // Stored even if the answer stays the same, because eventFilter reads it: 1 or 2 makes palette
  // changes ignored, 0 lets them count again.
  portalScheme_ = scheme;
  update(darkFor(scheme));
}

bool DesktopAppearance::eventFilter(QObject* watched, QEvent* event) {
  // Only the application's own palette change, and only while the portal is silent.
  if (watched == QCoreApplication::instance() &&
      event->type() == QEvent::ApplicationPaletteChange && portalScheme_ <= 0)
    update(paletteIsDark());
  return QObject::eventFilter(watched, event);
}

void DesktopAppearance::update(bool dark) {
  if (dark == dark_) return;
  // Stored before the signal, so a repeated report of the same answer is dropped above.
  dark_ = dark;
  emit changed(dark);
}

}  // namespace kavrin
