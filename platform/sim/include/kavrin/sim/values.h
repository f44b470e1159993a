// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The values the simulated accessibility server hands out: the same kinds the real
// accessibility API answers with, so a test can make any read return a wrong type.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kavrin::sim {

enum class AxError {
  success,
  failure,
  illegalArgument,
  invalidElement,
  cannotComplete,  // the application did not answer within the messaging timeout
  attributeUnsupported,
  noValue,
  notImplemented,
  apiDisabled,
};

// UTF-16 units, as the accessibility API counts them.
struct TextRange {
  std::int64_t location = 0;
  std::int64_t length = 0;
  friend bool operator==(const TextRange&, const TextRange&) = default;
};

// A web-content position. The index counts user-perceived characters, not UTF-16 units,
// so a caller that mixes the two up is caught by a combining accent.
struct TextMarker {
  int element = 0;
  std::int64_t index = 0;
  friend bool operator==(const TextMarker&, const TextMarker&) = default;
};

struct TextMarkerRange {
  TextMarker start;
  TextMarker end;
  friend bool operator==(const TextMarkerRange&, const TextMarkerRange&) = default;
};

// A reference to an element of the simulated desktop, by its id.
struct ElementRef {
  int id = 0;
  friend bool operator==(const ElementRef&, const ElementRef&) = default;
};

// std::monostate: an attribute that exists but has no value.
// A test makes a read answer the wrong type by overriding it with another alternative.
using Value = std::variant<std::monostate, bool, std::int64_t, std::u16string, ElementRef,
                           std::vector<ElementRef>, TextRange, TextMarker, TextMarkerRange>;

struct AxAnswer {
  AxError error = AxError::success;
  Value value;
  bool ok() const { return error == AxError::success; }
};

}  // namespace kavrin::sim
