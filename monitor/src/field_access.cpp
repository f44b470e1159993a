// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the focused field and reading it: the monitor never trusts its own idea of
// what was typed, only what the field says.

#include "kavrin/monitor/event_monitor.h"

namespace kavrin {

using platform::Field;

Field EventMonitor::focusedEditableField() {
  auto& fields = platform_.field;
  if (!fields.accessGranted()) return {};
  const auto front = platform_.workspace.frontmostApplication();
  if (!front) return {};
  Field field = fields.focused(front->processIdentifier);
  if (!field) return {};
  // The field found decides, even when it turns out disabled or secret. Password fields
  // are left alone even when the desktop's secure input is off.
  if (!fields.isEnabled(field) || fields.isSecret(field)) return {};
  return field;
}

std::optional<EventMonitor::Range> EventMonitor::selection(const Field& field) {
  const auto range = platform_.field.selection(field);
  if (!range || range->location < 0 || range->length < 0) return std::nullopt;
  return *range;
}

std::optional<std::u16string> EventMonitor::fieldText(const Field& field, std::int64_t location,
                                                      std::int64_t length) {
  if (location < 0 || length < 0) return std::nullopt;
  return platform_.field.text(field, Range{location, length});
}

std::optional<std::int64_t> EventMonitor::caretOf(const Field& field) {
  auto range = selection(field);
  if (!range || range->length != 0) return std::nullopt;
  return range->location;
}

}  // namespace kavrin
