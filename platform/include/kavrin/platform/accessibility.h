// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kavrin/platform/handle.h"
#include "kavrin/platform/identity.h"

namespace kavrin::platform {

// One accessibility element (a field, its parent, an application, the system-wide one).
using AXElement = Handle<struct AXElementTag>;
// An opaque position in web content.
using TextMarker = Handle<struct TextMarkerTag>;
// A registration point for value-change notifications of one process.
using AXObserver = Handle<struct AXObserverTag>;

// The "not found" location of a range, as the desktop writes it.
inline constexpr std::int64_t kNotFound = std::numeric_limits<std::int64_t>::max();

// A character range in the field's own unit (UTF-16 code units on the simulated desktop).
struct AXRange {
  std::int64_t location = 0;
  std::int64_t length = 0;
  friend bool operator==(const AXRange&, const AXRange&) = default;
};

// A selection in web content: the markers at its two ends. Two ranges are the same when
// both ends are the same markers.
struct TextMarkerRange {
  TextMarker start;
  TextMarker end;
  friend bool operator==(const TextMarkerRange&, const TextMarkerRange&) = default;
};

// The value of an attribute, or the parameter of a parameterized attribute. The
// alternative held is the value's type identifier: a read "yields an element" exactly
// when it holds an AXElement.
using AXValue = std::variant<std::monostate,          // no value
                             std::u16string,          // text
                             std::int64_t,            // integer
                             bool,                    // Boolean
                             AXRange,                 // range {location, length}
                             AXElement,               // element
                             std::vector<AXElement>,  // array of elements
                             TextMarker,              // text marker
                             TextMarkerRange>;        // text-marker range

// Attribute, parameterized-attribute and notification names, as the desktop spells them;
// a backend maps each to its own toolkit.
namespace ax {
inline constexpr std::string_view kFocusedUIElement = "AXFocusedUIElement";
inline constexpr std::string_view kEditable = "AXEditable";
inline constexpr std::string_view kEnabled = "AXEnabled";
inline constexpr std::string_view kValue = "AXValue";
inline constexpr std::string_view kSelectedText = "AXSelectedText";
inline constexpr std::string_view kSelectedTextRange = "AXSelectedTextRange";
inline constexpr std::string_view kSelectedTextMarkerRange = "AXSelectedTextMarkerRange";
inline constexpr std::string_view kEditableAncestor = "AXEditableAncestor";
inline constexpr std::string_view kParent = "AXParent";
// Parameterized: text of an AXRange.
inline constexpr std::string_view kStringForRange = "AXStringForRange";
// Parameterized: the marker before a TextMarker.
inline constexpr std::string_view kPreviousTextMarkerForTextMarker =
    "AXPreviousTextMarkerForTextMarker";
// Parameterized: text of a TextMarkerRange.
inline constexpr std::string_view kStringForTextMarkerRange = "AXStringForTextMarkerRange";
// Notification.
inline constexpr std::string_view kValueChangedNotification = "AXValueChanged";
}  // namespace ax

// What an element is: the kinds of text field the monitor edits, and everything else
// (windows, applications, groups...).
enum class ElementRole { textField, textArea, searchField, comboBox, other };

// Called on the main run loop for a registered notification. `refcon` is the pointer
// given at registration (unretained).
using AXObserverCallback = void (*)(const AXObserver& observer, const AXElement& element,
                                    std::string_view notification, void* refcon);

// The accessibility API. Every call that fails answers none or false; the monitor never
// needs to know why.
class Accessibility {
 public:
  virtual ~Accessibility() = default;

  // AXIsProcessTrusted / AXIsProcessTrustedWithOptions(prompt).
  virtual bool isProcessTrusted() = 0;
  virtual bool isProcessTrustedWithPrompt(bool prompt) = 0;

  // AXUIElementCreateApplication / AXUIElementCreateSystemWide.
  virtual AXElement createApplication(ProcessID pid) = 0;
  virtual AXElement createSystemWide() = 0;
  // AXUIElementSetMessagingTimeout: bounds every later call on that element.
  virtual bool setMessagingTimeout(const AXElement& element, double seconds) = 0;

  // What the element is; none when the read fails.
  virtual std::optional<ElementRole> role(const AXElement& element) = 0;
  // True only when the element says it is a password (or PIN) field.
  virtual bool isSecret(const AXElement& element) = 0;

  // AXUIElementCopyAttributeValue: none when the read fails.
  virtual std::optional<AXValue> copyAttributeValue(const AXElement& element,
                                                    std::string_view attribute) = 0;
  // AXUIElementCopyParameterizedAttributeValue.
  virtual std::optional<AXValue> copyParameterizedAttributeValue(const AXElement& element,
                                                                 std::string_view attribute,
                                                                 const AXValue& parameter) = 0;
  // AXUIElementCopyAttributeNames: none when the call fails.
  virtual std::optional<std::vector<std::string>> copyAttributeNames(const AXElement& element) = 0;
  // AXUIElementIsAttributeSettable: none when the call fails, else whether it is settable.
  virtual std::optional<bool> isAttributeSettable(const AXElement& element,
                                                  std::string_view attribute) = 0;
  // AXUIElementSetAttributeValue: true when the write succeeded.
  virtual bool setAttributeValue(const AXElement& element, std::string_view attribute,
                                 const AXValue& value) = 0;

  // AXObserverCreate for a process; a null handle when it fails.
  virtual AXObserver createObserver(ProcessID pid, AXObserverCallback callback) = 0;
  // AXObserverAddNotification / AXObserverRemoveNotification.
  virtual bool addNotification(const AXObserver& observer, const AXElement& element,
                               std::string_view notification, void* refcon) = 0;
  virtual bool removeNotification(const AXObserver& observer, const AXElement& element,
                                  std::string_view notification) = 0;
  // The observer's run-loop source on the main run loop in the common modes: until it
  // is added, no callback is delivered.
  virtual void addObserverToMainRunLoop(const AXObserver& observer) = 0;
  virtual void removeObserverFromMainRunLoop(const AXObserver& observer) = 0;

  // A backend told of focus changes as they happen calls `handler` (on the main run
  // loop) after each one, and answers true: its caller need not poll the focus while
  // nothing happens. False where the focus can only be polled. An empty handler stops
  // the calls.
  virtual bool setFocusChangeHandler(std::function<void()> handler) {
    (void)handler;
    return false;
  }
};

}  // namespace kavrin::platform
