// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavrin::platform {

// One keyboard layout the user has.
struct Layout {
  std::string id;          // the desktop's own name for it: "xkb:us", "xkb:ru(phonetic)"
  std::string xkbLayout;   // "us", "ru"; empty when the desktop does not say
  std::string xkbVariant;  // "phonetic", "dvorak"; empty for the layout's basic form
  // The language it types as a tag ("en", "ru", "de-CH"); empty when none is known.
  std::string language;

  friend bool operator==(const Layout&, const Layout&) = default;
};

// The user's keyboard layouts: which one types now, making another one current, and the
// list. Every call reads the desktop afresh (a backend may cache what it is told changes).
class Layouts {
 public:
  virtual ~Layouts() = default;

  // The user's layouts in the desktop's order; none when the list cannot be read.
  virtual std::optional<std::vector<Layout>> list() = 0;
  // The layout typing now; none when it cannot be read, or while an input method types in
  // place of a layout.
  virtual std::optional<Layout> current() = 0;
  // Makes the layout with this id current; true once the desktop confirms it. False for an
  // id that is not (or no longer) in the list.
  virtual bool select(std::string_view id) = 0;
};

}  // namespace kavrin::platform
