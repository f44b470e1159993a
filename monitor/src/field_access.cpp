// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the focused field and reading it: the monitor never trusts its own idea of
// what was typed, only what the field says.

#include <algorithm>
#include <array>
#include <string_view>
#include <variant>

#include "kavrin/core/unicode.h"
#include "kavrin/monitor/event_monitor.h"

namespace kavrin {

using platform::AXElement;
using platform::AXValue;
namespace ax = platform::ax;

namespace {

constexpr double kApplicationMessagingTimeout = 0.15;
constexpr int kFieldSearchDepth = 8;  // the focused element and seven ancestors

constexpr std::array<platform::ElementRole, 4> kAcceptedRoles = {
    platform::ElementRole::textField, platform::ElementRole::textArea,
    platform::ElementRole::searchField, platform::ElementRole::comboBox};

// The value when the read succeeded and has the expected type. By value: the read's
// result is a temporary.
template <class T>
std::optional<T> as(std::optional<AXValue> value) {
  if (value) {
    if (T* typed = std::get_if<T>(&*value)) return std::move(*typed);
  }
  return std::nullopt;
}

AXElement elementValue(std::optional<AXValue> value) {
  return as<AXElement>(std::move(value)).value_or(AXElement());
}

}  // namespace

AXElement EventMonitor::focusedUIElement() {
  auto& ax = platform_.ax;
  std::vector<AXElement> candidates;
  if (auto front = platform_.workspace.frontmostApplication()) {
    if (AXElement application = ax.createApplication(front->processIdentifier)) {
      // A hung application must not hold the keyboard for long.
      ax.setMessagingTimeout(application, kApplicationMessagingTimeout);
      candidates.push_back(application);
    }
  }
  if (AXElement systemWide = ax.createSystemWide()) candidates.push_back(systemWide);

  for (const AXElement& candidate : candidates) {
    AXElement focused = elementValue(ax.copyAttributeValue(candidate, ax::kFocusedUIElement));
    if (focused) return focused;
  }
  return {};
}

bool EventMonitor::isEditable(const AXElement& element) {
  auto& ax = platform_.ax;
  if (const auto role = ax.role(element)) {
    if (std::find(kAcceptedRoles.begin(), kAcceptedRoles.end(), *role) != kAcceptedRoles.end())
      return true;
  }
  if (const auto editable = as<bool>(ax.copyAttributeValue(element, ax::kEditable));
      editable && *editable)
    return true;

  auto names = ax.copyAttributeNames(element);
  if (!names) return false;
  auto has = [&](std::string_view name) {
    return std::find(names->begin(), names->end(), name) != names->end();
  };
  if (!has(ax::kValue)) return false;
  if (!has(ax::kSelectedTextRange) && !has(ax::kSelectedTextMarkerRange)) return false;
  return ax.isAttributeSettable(element, ax::kValue).value_or(false);
}

AXElement EventMonitor::enabledNonSecureElement(const AXElement& element) {
  auto& ax = platform_.ax;
  if (const auto enabled = as<bool>(ax.copyAttributeValue(element, ax::kEnabled));
      enabled && !*enabled)
    return {};
  // Password fields are left alone even when the system's secure input is off.
  if (ax.isSecret(element)) return {};
  return element;
}

AXElement EventMonitor::focusedEditableField() {
  auto& ax = platform_.ax;
  if (!ax.isProcessTrusted()) return {};
  AXElement element = focusedUIElement();
  for (int examined = 0; element && examined < kFieldSearchDepth; ++examined) {
    // The first editable element decides, even when it turns out disabled or secure.
    if (isEditable(element)) return enabledNonSecureElement(element);
    AXElement ancestor = elementValue(ax.copyAttributeValue(element, ax::kEditableAncestor));
    if (ancestor && isEditable(ancestor)) return enabledNonSecureElement(ancestor);
    element = elementValue(ax.copyAttributeValue(element, ax::kParent));
  }
  return {};
}

std::optional<EventMonitor::Range> EventMonitor::selection(const AXElement& element) {
  const auto range = as<Range>(platform_.ax.copyAttributeValue(element, ax::kSelectedTextRange));
  if (!range) return std::nullopt;
  if (range->location == platform::kNotFound || range->location < 0 || range->length < 0)
    return std::nullopt;
  return *range;
}

std::optional<std::u16string> EventMonitor::fieldText(const AXElement& element,
                                                      std::int64_t location, std::int64_t length) {
  if (location < 0 || length < 0) return std::nullopt;
  auto value = platform_.ax.copyParameterizedAttributeValue(element, ax::kStringForRange,
                                                            AXValue(Range{location, length}));
  auto text = as<std::u16string>(std::move(value));
  return text;
}

std::optional<std::int64_t> EventMonitor::caretOf(const AXElement& field) {
  auto range = selection(field);
  if (!range || range->length != 0) return std::nullopt;
  return range->location;
}

}  // namespace kavrin
