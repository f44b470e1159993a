// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/ui/quick_search_model.h"

namespace kavrin::ui {

// Keeps a query and the action that receives it. Sending passes on the trimmed query, and does
// nothing when that is empty or no action is set.
void QuickSearchModel::setQuery(const QString& query) {
  if (query == query_) return;
  query_ = query;
  emit queryChanged();
}

void QuickSearchModel::setSubmit(TextAction* submit) {
  if (submit == submit_) return;
  submit_ = submit;
  emit submitChanged();
}

void QuickSearchModel::send() {
  const QString text = trimmed(query_);
  if (text.isEmpty() || !submit_) return;
  submit_->trigger(text);
}

}  // namespace kavrin::ui
