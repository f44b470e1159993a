// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>

#include "kavrin/ui/view_actions.h"

namespace kavrin::ui {

// The quick-search field: the query, whether it can be sent, and sending it.
class QuickSearchModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
  Q_PROPERTY(bool canSend READ canSend NOTIFY queryChanged)
  Q_PROPERTY(kavrin::ui::TextAction* submit READ submit WRITE setSubmit NOTIFY submitChanged)
 public:
  using QObject::QObject;

  QString query() const { return query_; }
  void setQuery(const QString& query);
  bool canSend() const { return !trimmed(query_).isEmpty(); }
  TextAction* submit() const { return submit_; }
  void setSubmit(TextAction* submit);

  // Enter and the arrow button: the query without surrounding white space and line
  // breaks goes to `submit`; a blank query is never sent.
  Q_INVOKABLE void send();

  static QString trimmed(const QString& text) { return text.trimmed(); }

 signals:
  void queryChanged();
  void submitChanged();

 private:
  QString query_;
  QPointer<TextAction> submit_;
};

}  // namespace kavrin::ui
