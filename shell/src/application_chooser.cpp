// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/shell/application_chooser.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "kavrin/linux/desktop_entries.h"

namespace kavrin {

namespace {

// A blank square the size of an icon: rows without an icon keep their names in line.
QIcon blankIcon() {
  // The 24 by 24 size matches the list's setIconSize in make; transparent fill is needed because a
  // new pixmap starts with undefined contents.
  QPixmap blank(24, 24);
  blank.fill(Qt::transparent);
  return QIcon(blank);
}

// An absolute path is loaded as a file, any other name is looked up in the icon theme, and an
// empty name takes the fallback. The fallback is the theme's generic executable icon, or the blank
// square when the theme has none, so the result is never a null icon.
QIcon entryIcon(const std::string& icon) {
  QString name = QString::fromStdString(icon);
  QIcon fallback = QIcon::fromTheme(QStringLiteral("application-x-executable"));
  if (fallback.isNull()) fallback = blankIcon();
  QIcon found;
  if (name.isEmpty()) {
    found = fallback;
  } else if (QFileInfo(name).isAbsolute()) {
    found = QIcon(name);
  } else {
    found = QIcon::fromTheme(name, fallback);
  }
  return found.isNull() ? fallback : found;
}

// The style kit in widget terms: paper, ink, outlines of 2, rounded corners.
constexpr const char* kStyle = R"(
QDialog { background: #F9F6EC; color: #0E0D0C; }
QLineEdit { background: #FFFEF9; border: 2px solid #0E0D0C; border-radius: 8px; padding: 6px 8px;
            font-size: 13px; selection-background-color: #FFD114; selection-color: #0E0D0C; }
QLineEdit:focus { border-color: #2E66F5; }
QListWidget { background: #FFFEF9; border: 2px solid #0E0D0C; border-radius: 12px; padding: 4px;
              font-size: 13px; outline: 0; }
QListWidget:focus { border-color: #2E66F5; }
QListWidget::item { padding: 6px 4px; border-radius: 7px; color: #0E0D0C; }
QListWidget::item:selected { background: #FFD114; color: #0E0D0C; font-weight: bold; }
QPushButton { background: #FFFEF9; color: #0E0D0C; border: 2px solid #0E0D0C; border-radius: 12px;
              min-height: 36px; padding: 0 16px; font-weight: bold; font-size: 13px; }
QPushButton:default { background: #FFD114; }
QPushButton:focus { border-color: #2E66F5; }
QPushButton:disabled { color: #615E57; border-color: #615E57; }
QPushButton:pressed { background: #FFD114; }
)";

// Down and Up in the search field move the list's choice; Enter there adds it.
class FilterKeys : public QObject {
 public:
  // The list is the Qt parent, so this object is deleted with it; installEventFilter takes no
  // ownership.
  FilterKeys(QListWidget* list, QDialog* dialog) : QObject(list), list_(list), dialog_(dialog) {}

 protected:
  // Returning true swallows the key before the search field sees it. Everything else goes on to
  // the field, so typing still works.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up) {
      move(key->key() == Qt::Key_Down ? 1 : -1);
      return true;
    }
    // Key_Return is the main key and Key_Enter the keypad one. A current row hidden by the search
    // is not accepted here.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && list_->currentItem() &&
        !list_->currentItem()->isHidden()) {
      dialog_->accept();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // Steps over rows the search has hidden and leaves the choice alone when no shown row lies that
  // way. With rows 1 and 2 hidden, Down from row 0 tries 1 and 2 and lands on 3.
  void move(int step) {
    int row = list_->currentRow();
    for (int next = row + step; next >= 0 && next < list_->count(); next += step) {
      if (!list_->item(next)->isHidden()) {
        list_->setCurrentRow(next);
        return;
      }
    }
    // With no current row, row is -1: Down starts at 0 in the loop above, but Up starts at -2 and
    // never enters it, so this scan serves Up.
    if (row < 0) {  // nothing chosen yet: the first shown row
      for (int i = 0; i < list_->count(); ++i) {
        if (!list_->item(i)->isHidden()) {
          list_->setCurrentRow(i);
          return;
        }
      }
    }
  }
  QListWidget* list_;
  QDialog* dialog_;
};

}  // namespace

// Shows the dialog modally and returns the id of the chosen entry, or nullopt when the user
// cancels, no row is current or the id is empty.
std::optional<QString> ApplicationChooser::choose(const QString& title) {
  // Reloaded before make fills the rows, since make does no reload itself.
  linux_desktop::DesktopEntryIndex::shared().reload();
  std::unique_ptr<QDialog> made = make(title);
  QDialog& dialog = *made;
  // Found by the object name that make sets; the two strings must stay equal, or every choice ends
  // as nullopt.
  auto* list = dialog.findChild<QListWidget*>(QStringLiteral("applications"));
  if (dialog.exec() != QDialog::Accepted || !list || !list->currentItem()) return std::nullopt;
  // Copied out of the item, because the dialog and its rows are destroyed on return.
  QString id = list->currentItem()->data(Qt::UserRole).toString();
  if (id.isEmpty()) return std::nullopt;
  return id;
}

// Builds and wires the dialog without showing it; the caller owns it. The widgets have the dialog
// as parent and are deleted with it.
std::unique_ptr<QDialog> ApplicationChooser::make(const QString& title) {
  auto made = std::make_unique<QDialog>();
  QDialog& dialog = *made;
  dialog.setStyleSheet(QString::fromLatin1(kStyle));
  dialog.setWindowTitle(title);
  dialog.setObjectName(QStringLiteral("applicationChooser"));
  dialog.resize(420, 520);
  auto* layout = new QVBoxLayout(&dialog);
  auto* filter = new QLineEdit(&dialog);
  filter->setObjectName(QStringLiteral("filter"));
  filter->setPlaceholderText(QCoreApplication::translate("ApplicationChooser", "Поиск"));
  filter->setAccessibleName(QCoreApplication::translate("ApplicationChooser", "Поиск"));
  auto* list = new QListWidget(&dialog);
  list->setObjectName(QStringLiteral("applications"));
  list->setAccessibleName(QCoreApplication::translate("ApplicationChooser", "Приложения"));
  list->setIconSize(QSize(24, 24));
  // Passing the list to the item's constructor both appends the row and gives the list ownership.
  for (const linux_desktop::DesktopEntry& entry : linux_desktop::installedApplications()) {
    auto* item =
        new QListWidgetItem(entryIcon(entry.icon), QString::fromStdString(entry.name), list);
    // The id travels with the row under UserRole: choose returns it and the search matches against
    // it, while the user sees the name.
    item->setData(Qt::UserRole, QString::fromStdString(entry.id));
    item->setToolTip(QString::fromStdString(entry.id));
  }
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* add = buttons->addButton(
      QCoreApplication::translate("ApplicationChooser", "Добавить"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QCoreApplication::translate("ApplicationChooser", "Отменить"),
                     QDialogButtonBox::RejectRole);
  // Stays disabled until currentItemChanged reports a row, so nothing can be added before a choice
  // is made.
  add->setEnabled(false);
  add->setObjectName(QStringLiteral("addButton"));
  add->setDefault(true);
  filter->installEventFilter(new FilterKeys(list, &dialog));
  layout->addWidget(filter);
  layout->addWidget(list);
  layout->addWidget(buttons);
  // A row is hidden only if neither its name nor its id contains the text, ignoring case: "EDIT"
  // keeps a row named "Notes" with id "org.example.editor". Empty text matches every row, so
  // clearing the field brings all of them back. Hiding does not change the current row, which is
  // why FilterKeys checks isHidden.
  QObject::connect(filter, &QLineEdit::textChanged, list, [list](const QString& text) {
    for (int i = 0; i < list->count(); ++i) {
      QListWidgetItem* item = list->item(i);
      item->setHidden(!item->text().contains(text, Qt::CaseInsensitive) &&
                      !item->data(Qt::UserRole).toString().contains(text, Qt::CaseInsensitive));
    }
  });
  // The current item is null when the list loses its choice, which disables the button again.
  QObject::connect(list, &QListWidget::currentItemChanged, add,
                   [add](QListWidgetItem* current) { add->setEnabled(current != nullptr); });
  // Activating a row, for instance by double click, accepts the dialog just as the add button
  // does.
  QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return made;
}

}  // namespace kavrin
