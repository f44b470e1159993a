// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/app/autostart.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>
#include <utility>

namespace kavrin {

namespace {

// Turns start at login on and off through an XDG desktop entry file, and the presence and content
// of that file are the only state. Registering writes a complete entry, unregistering deletes it,
// and the enabled check parses whatever is on disk, so edits made by other programs count. The two
// operations that change the file return an empty optional on success and an error text on
// failure.
constexpr const char* kEntryFileName = "app.kavrin.desktop";

bool isFalse(const QString& value) {
  return value.trimmed().compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0;
}
bool isTrue(const QString& value) {
  return value.trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Default wiring for the running program; the other constructor takes both paths as given, so the
// entry can live elsewhere.
XdgAutostart::XdgAutostart() : XdgAutostart(defaultEntryPath(), currentExecutable()) {}

XdgAutostart::XdgAutostart(QString entryPath, QString executable)
    : entryPath_(std::move(entryPath)), executable_(std::move(executable)) {}

QString XdgAutostart::defaultEntryPath() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative value is invalid by the base-directory rules and is ignored.
  if (config.isEmpty() || !QDir::isAbsolutePath(config))
    config = QDir::homePath() + QStringLiteral("/.config");
  return QDir(config).filePath(QStringLiteral("autostart/") + QString::fromLatin1(kEntryFileName));
}

QString XdgAutostart::currentExecutable() {
  char buffer[4096];
  // readlink adds no terminating zero, so the byte count n must travel with the buffer.
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  // Without a readable link the bare name is used, which leaves the lookup to PATH.
  if (n <= 0) return QStringLiteral("kavrin");
  return QFile::decodeName(QByteArray(buffer, n));
}

QString XdgAutostart::execValue(const QString& executable) {
  // Quoted argument rules of desktop entries: inside double quotes, `"`, `` ` ``, `$`
  // and `\` take a backslash; then the value's own escaping doubles every backslash.
  QString quoted;
  // For example, /opt/a$b/5% becomes /opt/a\$b/5% here, then /opt/a\\$b/5% after the doubling, and
  // ends as "/opt/a\\$b/5%%" with the quotes.
  for (QChar c : executable) {
    if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
        c == QLatin1Char('\\')) {
      quoted += QLatin1Char('\\');
    }
    quoted += c;
  }
  // Must follow the loop, since the backslashes added there need doubling too; one backslash in
  // the path ends up as four.
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  // A literal percent sign is written twice, or it would be read as a field code.
  quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool XdgAutostart::isEnabled() const {
  QFile file(entryPath_);
  // A missing or unreadable entry counts as disabled.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  QTextStream in(&file);
  bool inMainGroup = false;
  bool sawMainGroup = false;
  while (!in.atEnd()) {
    QString line = in.readLine().trimmed();
    if (line.startsWith(QLatin1Char('['))) {
      // Keys count only inside the main group, so a Hidden=true under another header, such as an
      // action group, has no effect.
      inMainGroup = line == QStringLiteral("[Desktop Entry]");
      sawMainGroup = sawMainGroup || inMainGroup;
      continue;
    }
    if (!inMainGroup) continue;
    qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0) continue;
    QString key = line.left(equals).trimmed();
    QString value = line.mid(equals + 1);
    // Either key can switch the entry off, and the first one that does decides; other values, or
    // absent keys, leave it enabled.
    if (key == QStringLiteral("Hidden") && isTrue(value)) return false;
    if (key == QStringLiteral("X-GNOME-Autostart-enabled") && isFalse(value)) return false;
  }
  // An empty file or one without the main group header is not a usable entry, so it reports false.
  return sawMainGroup;
}

std::optional<QString> XdgAutostart::registerItem() {
  QFileInfo info(entryPath_);
  if (!QDir().mkpath(info.absolutePath())) {
    return QCoreApplication::translate("XdgAutostart", "папка автозапуска недоступна (%1)")
        .arg(info.absolutePath());
  }
  // QSaveFile writes to a temporary file and replaces the target on commit, so a failure leaves
  // the previous entry intact.
  QSaveFile file(entryPath_);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return file.errorString();
  QByteArray entry;
  entry += "[Desktop Entry]\n";
  entry += "Type=Application\n";
  entry += "Name=Kavrin\n";
  entry += "Comment=Repairs words typed in the wrong keyboard layout\n";
  entry += "Comment[ru]=Исправление раскладки при наборе\n";
  entry += "Comment[de]=Korrigiert Wörter, die im falschen Tastaturlayout getippt wurden\n";
  entry += "Comment[es]=Corrige las palabras escritas con la distribución de teclado equivocada\n";
  entry += "Comment[fr]=Corrige les mots tapés dans la mauvaise disposition de clavier\n";
  // The tray application; it owns its bus name, so a second start only reopens it.
  entry += "Exec=" + execValue(executable_).toUtf8() + "\n";
  entry += "Icon=app.kavrin.Kavrin\n";
  entry += "Terminal=false\n";
  entry += "NoDisplay=true\n";
  entry += "X-GNOME-Autostart-enabled=true\n";
  file.write(entry);
  // An earlier failed write also makes commit fail, so this one check covers both.
  if (!file.commit()) return file.errorString();
  return std::nullopt;
}

std::optional<QString> XdgAutostart::unregisterItem() {
  QFile file(entryPath_);
  // Nothing to remove already is the wanted state, so repeated calls succeed.
  if (!file.exists()) return std::nullopt;
  if (!file.remove()) return file.errorString();
  return std::nullopt;
}

}  // namespace kavrin
