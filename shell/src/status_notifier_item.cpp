// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/shell/status_notifier_item.h"

#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QImage>
#include <QtEndian>
#include <utility>

namespace kavrin {

namespace {

// Shows a tray icon by exporting an item object, and optionally a menu object, on the session bus.
// The constructor renders the icon, exports the objects and claims a bus name; registerWithWatcher
// then passes that name to the watcher, which needs the export to have succeeded. Later changes go
// through the setters, whose signals the adaptor relays to the bus, while calls from a host reach
// the adaptor and end in the item's activate().
constexpr char kWatcherService[] = "org.kde.StatusNotifierWatcher";
constexpr char kWatcherPath[] = "/StatusNotifierWatcher";
constexpr char kItemPath[] = "/StatusNotifierItem";
// Hosts read the path from the item's Menu property, so its name is the program's own.
constexpr char kMenuPath[] = "/Menu";

// Renders the icon at five sizes. A size with no image is skipped, so a null icon gives an empty
// list.
SniPixmaps pixmapsOf(const QIcon& icon) {
  SniPixmaps result;
  for (int side : {16, 22, 24, 32, 48}) {
    QImage image = icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) continue;
    // The size comes from the image, since QIcon may return another size than the one asked for. A
    // 16 x 16 image takes 1024 bytes.
    SniPixmap pixmap{image.width(), image.height(), {}};
    pixmap.pixels.resize(static_cast<qsizetype>(image.width()) * image.height() * 4);
    auto* out = reinterpret_cast<quint32*>(pixmap.pixels.data());
    for (int y = 0; y < image.height(); ++y) {
      const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
      // The bytes go out in the order A, R, G, B on any machine: 0x80FF0000 becomes 80 FF 00 00.
      for (int x = 0; x < image.width(); ++x) *out++ = qToBigEndian(line[x]);
    }
    result.append(pixmap);
  }
  return result;
}

}  // namespace

// The order of the fields fixes the D-Bus signature, so the reader below must take them in the
// same order.
QDBusArgument& operator<<(QDBusArgument& argument, const SniPixmap& pixmap) {
  argument.beginStructure();
  argument << pixmap.width << pixmap.height << pixmap.pixels;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SniPixmap& pixmap) {
  argument.beginStructure();
  argument >> pixmap.width >> pixmap.height >> pixmap.pixels;
  argument.endStructure();
  return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const SniToolTip& tip) {
  argument.beginStructure();
  argument << tip.iconName << tip.pixmaps << tip.title << tip.text;
  argument.endStructure();
  return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SniToolTip& tip) {
  argument.beginStructure();
  argument >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
  argument.endStructure();
  return argument;
}

StatusNotifierItem::StatusNotifierItem(const QIcon& icon, const QString& toolTip,
                                       std::function<void()> activate, QObject* parent,
                                       TrayMenu menu, QString iconName)
    : QObject(parent),
      pixmaps_(pixmapsOf(icon)),
      toolTip_(toolTip),
      activate_(std::move(activate)),
      service_(QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(getpid())),
      iconName_(std::move(iconName)) {
  // Registered before the objects are exported, because Qt can only marshal types it knows.
  qDBusRegisterMetaType<SniPixmap>();
  qDBusRegisterMetaType<SniPixmaps>();
  qDBusRegisterMetaType<SniToolTip>();
  // A child of this object, which is how Qt D-Bus finds the adaptor when the item is registered.
  auto* adaptor = new StatusNotifierItemAdaptor(this);
  connect(this, &StatusNotifierItem::NewIcon, adaptor, &StatusNotifierItemAdaptor::NewIcon);
  connect(this, &StatusNotifierItem::NewToolTip, adaptor, &StatusNotifierItemAdaptor::NewToolTip);
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!menu.empty()) {
    menu_ = new DBusMenu(std::move(menu), this);
    new DBusMenuAdaptor(menu_);
    if (!bus.registerObject(QString::fromLatin1(kMenuPath), menu_)) {
      // Deleting the menu takes its adaptor along; the null pointer then makes menuPath() and
      // ContextMenu() act as if there were no menu.
      delete menu_;
      menu_ = nullptr;
    }
  }
  // The object comes first, so whoever sees the name can already call it. If that fails, the name
  // is not requested.
  exported_ =
      bus.registerObject(QString::fromLatin1(kItemPath), this) && bus.registerService(service_);
}

QDBusObjectPath StatusNotifierItem::menuPath() const {
  return QDBusObjectPath(QString::fromLatin1(menu_ ? kMenuPath : "/NO_DBUSMENU"));
}

StatusNotifierItem::~StatusNotifierItem() {
  QDBusConnection bus = QDBusConnection::sessionBus();
  bus.unregisterObject(QString::fromLatin1(kItemPath));
  if (menu_) bus.unregisterObject(QString::fromLatin1(kMenuPath));
  bus.unregisterService(service_);
}

void StatusNotifierItem::registerWithWatcher() {
  if (!exported_) return;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QString::fromLatin1(kWatcherService), QString::fromLatin1(kWatcherPath),
      QString::fromLatin1(kWatcherService), QStringLiteral("RegisterStatusNotifierItem"));
  call << service_;
  // Not waited for: the host answers when it can, the event loop goes on.
  QDBusConnection::sessionBus().asyncCall(call);
}

void StatusNotifierItem::setToolTip(const QString& toolTip) {
  // An unchanged text sends no signal, which spares the hosts a needless read.
  if (toolTip == toolTip_) return;
  toolTip_ = toolTip;
  emit NewToolTip();
}

void StatusNotifierItem::setIcon(const QIcon& icon) {
  pixmaps_ = pixmapsOf(icon);
  // The signal carries no image; the new pixmaps must be in place before it is sent.
  emit NewIcon();
}

SniToolTip StatusNotifierItem::toolTip() const {
  return SniToolTip{QString(), {}, toolTip_, QString()};
}

StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(StatusNotifierItem* item)
    : QDBusAbstractAdaptor(item), item_(item) {}

void StatusNotifierItemAdaptor::Activate(int, int) {
  item_->activate();
}

void StatusNotifierItemAdaptor::SecondaryActivate(int, int) {
  item_->activate();
}

void StatusNotifierItemAdaptor::ContextMenu(int, int) {
  // A host that draws no menu itself asks for one here: without a menu the panel opens.
  if (!item_->menu()) item_->activate();
}

void StatusNotifierItemAdaptor::Scroll(int, const QString&) {}

}  // namespace kavrin
