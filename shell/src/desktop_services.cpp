// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/shell/desktop_services.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QGuiApplication>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <QVariantMap>

#include "kavrin/app/headless.h"

namespace kavrin {

namespace {

// Connects the conversion code and the shell to the desktop, through Qt's clipboard, the session
// bus and external commands. save() snapshots the clipboard's formats into the struct below and
// restore() puts such a snapshot back, so a caller can borrow the clipboard in between. The free
// functions hand a request to the notification service or start a separate process without waiting
// for the result; searchURL() only builds an address.
struct SavedMime : ConversionClipboard::Contents {
  std::unique_ptr<QMimeData> data;
};

}  // namespace

QtConversionClipboard::QtConversionClipboard(QObject* parent) : QObject(parent) {
  // The signal does not tell who changed the clipboard, so writes made through this class count as
  // well.
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { ++changes_; });
}

std::optional<QString> QtConversionClipboard::text() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
  // No text at all gives nullopt, which is distinct from text that is present but empty.
  if (!data || !data->hasText()) return std::nullopt;
  return data->text();
}

void QtConversionClipboard::setText(const QString& text) {
  QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

std::shared_ptr<ConversionClipboard::Contents> QtConversionClipboard::save() const {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
  // Null stands for an empty clipboard, which restore() answers by clearing it.
  if (!data || data->formats().isEmpty()) return nullptr;
  auto saved = std::make_shared<SavedMime>();
  // The clipboard owns the object behind mimeData() and may replace it at the next change, so the
  // bytes are copied rather than the pointer kept.
  saved->data = std::make_unique<QMimeData>();
  // Every format the owner offers, so an image or rich text comes back as it was.
  for (const QString& format : data->formats()) saved->data->setData(format, data->data(format));
  return saved;
}

void QtConversionClipboard::restore(const std::shared_ptr<Contents>& contents) {
  // The cast yields null both for null contents and for another Contents type.
  auto* saved = dynamic_cast<SavedMime*>(contents.get());
  if (!saved || !saved->data) {
    QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
    return;
  }
  // setMimeData() takes ownership of its argument; handing over a copy leaves the snapshot usable
  // for another restore.
  auto copy = std::make_unique<QMimeData>();
  for (const QString& format : saved->data->formats())
    copy->setData(format, saved->data->data(format));
  QGuiApplication::clipboard()->setMimeData(copy.release(), QClipboard::Clipboard);
}

void showShortNotification(const QString& body) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.Notifications"),
      QStringLiteral("/org/freedesktop/Notifications"),
      QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
  QVariantMap hints;
  hints.insert(QStringLiteral("transient"), true);
  hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("app.kavrin.Kavrin"));
  // The argument types must match the Notify signature, hence the explicit uint and int. Id 0
  // replaces no earlier notification, the empty list offers no actions, and 3000 is the display
  // time in milliseconds.
  call << QStringLiteral("Kavrin") << uint(0) << QStringLiteral("app.kavrin.Kavrin")
       << QStringLiteral("Kavrin") << body << QStringList() << hints << int(3000);
  QDBusConnection::sessionBus().asyncCall(call);
}

void enableToolkitAccessibility() {
  // Only on GNOME, and only through its own tool: elsewhere the key does not exist.
  if (!qEnvironmentVariable("XDG_CURRENT_DESKTOP")
           .contains(QStringLiteral("GNOME"), Qt::CaseInsensitive))
    return;
  if (QStandardPaths::findExecutable(QStringLiteral("gsettings")).isEmpty()) return;
  QProcess::startDetached(QStringLiteral("gsettings"),
                          {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.interface"),
                           QStringLiteral("toolkit-accessibility"), QStringLiteral("true")});
}

void openWithDesktop(const QString& url) {
  QProcess::startDetached(QStringLiteral("xdg-open"), {url});
}

QString searchURL(const QString& query) {
  // The endpoint (KAVRIN_SEARCH_URL or the default engine) with its "?q=" removed.
  QString base = QString::fromStdString(Headless::quickSearchURL());
  // Only a trailing "?q=" is cut: "/find?q=" becomes "/find".
  if (base.endsWith(QStringLiteral("?q="))) base.chop(3);
  QUrl url(base);
  if (!url.isValid()) return {};
  QUrlQuery items;
  // Fully encoded, so "&", "+", "#" and "=" in the query stay part of its value.
  QString value = QString::fromLatin1(QUrl::toPercentEncoding(query));
  items.addQueryItem(QStringLiteral("q"), value);
  // This replaces whatever query the base still had. A search for "a&b" ends the address with
  // "?q=a%26b".
  url.setQuery(items.query(QUrl::FullyEncoded), QUrl::StrictMode);
  return url.toString(QUrl::FullyEncoded);
}

}  // namespace kavrin
