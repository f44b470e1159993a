// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/shell/application_chooser.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "kavrin/linux/desktop_entries.h"

namespace kavrin {

namespace {

QIcon entryIcon(const std::string& icon) {
  QString name = QString::fromStdString(icon);
  if (name.isEmpty()) return QIcon::fromTheme(QStringLiteral("application-x-executable"));
  if (QFileInfo(name).isAbsolute()) return QIcon(name);
  return QIcon::fromTheme(name, QIcon::fromTheme(QStringLiteral("application-x-executable")));
}

}  // namespace

std::optional<QString> ApplicationChooser::choose(const QString& title) {
  linux_desktop::DesktopEntryIndex::shared().reload();
  QDialog dialog;
  dialog.setWindowTitle(title);
  dialog.setObjectName(QStringLiteral("applicationChooser"));
  dialog.resize(420, 520);
  auto* layout = new QVBoxLayout(&dialog);
  auto* filter = new QLineEdit(&dialog);
  filter->setPlaceholderText(QCoreApplication::translate("ApplicationChooser", "Поиск"));
  filter->setAccessibleName(QCoreApplication::translate("ApplicationChooser", "Поиск"));
  auto* list = new QListWidget(&dialog);
  list->setAccessibleName(QCoreApplication::translate("ApplicationChooser", "Приложения"));
  list->setIconSize(QSize(24, 24));
  for (const linux_desktop::DesktopEntry& entry : linux_desktop::installedApplications()) {
    auto* item =
        new QListWidgetItem(entryIcon(entry.icon), QString::fromStdString(entry.name), list);
    item->setData(Qt::UserRole, QString::fromStdString(entry.id));
    item->setToolTip(QString::fromStdString(entry.id));
  }
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* add = buttons->addButton(
      QCoreApplication::translate("ApplicationChooser", "Добавить"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QCoreApplication::translate("ApplicationChooser", "Отменить"),
                     QDialogButtonBox::RejectRole);
  add->setEnabled(false);
  layout->addWidget(filter);
  layout->addWidget(list);
  layout->addWidget(buttons);
  QObject::connect(filter, &QLineEdit::textChanged, list, [list](const QString& text) {
    for (int i = 0; i < list->count(); ++i) {
      QListWidgetItem* item = list->item(i);
      item->setHidden(!item->text().contains(text, Qt::CaseInsensitive) &&
                      !item->data(Qt::UserRole).toString().contains(text, Qt::CaseInsensitive));
    }
  });
  QObject::connect(list, &QListWidget::currentItemChanged, add,
                   [add](QListWidgetItem* current) { add->setEnabled(current != nullptr); });
  QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  if (dialog.exec() != QDialog::Accepted || !list->currentItem()) return std::nullopt;
  QString id = list->currentItem()->data(Qt::UserRole).toString();
  if (id.isEmpty()) return std::nullopt;
  return id;
}

}  // namespace kavrin
