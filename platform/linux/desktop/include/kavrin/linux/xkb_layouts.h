// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavrin/linux/x_display.h"
#include "kavrin/platform/layouts.h"

namespace kavrin::linux_desktop {

// One group of the XKB keymap: one of the user's layouts.
struct XkbLayout {
  int group = 0;
  std::string layout;      // "us", "ru", "de"
  std::string variant;     // "", "dvorak", "phonetic"
  std::string identifier;  // "xkb:us", "xkb:ru(phonetic)"
  std::string language;    // "en"; empty when unknown
};

// The language a layout name types, by the language table (us/gb -> en, ru -> ru, ua -> uk,
// ...); empty for every other layout.
std::string languageOfLayout(std::string_view layout);

// "us,ru" and ",phonetic" as XKB's rules names hold them, into one entry per group.
std::vector<XkbLayout> parseXkbLayouts(std::string_view layouts, std::string_view variants);

enum class LayoutSwitchKind;

// How a layout is made current, and read back, on a desktop that owns the keyboard layout
// itself (GNOME Shell puts back any group another program locks). The layouts are always
// the keymap's groups; only selecting and reading the current one go through this.
class LayoutSwitcher {
 public:
  virtual ~LayoutSwitcher() = default;
  virtual LayoutSwitchKind kind() const = 0;
  // Makes `layout` the current one; true once the desktop confirms it.
  virtual bool select(const XkbLayout& layout, const std::vector<XkbLayout>& all) = 0;
  // The current layout's group, as the desktop reports it; none when it cannot say.
  virtual std::optional<int> current(const std::vector<XkbLayout>& all) = 0;
};

// The XKB groups as the user's layouts: the keymap's layouts, in group order; the current
// group is the current layout; selecting a layout locks its group, or goes through the
// desktop's switcher when it has one. The list is cached and read again when the keymap
// changes.
class XkbLayouts final : public platform::Layouts {
 public:
  explicit XkbLayouts(std::shared_ptr<XDisplay> display);

  std::optional<std::vector<platform::Layout>> list() override;
  std::optional<platform::Layout> current() override;
  bool select(std::string_view id) override;

  // The keymap changed (new keyboard, new names): the next call reads it again.
  void invalidate() { cached_.reset(); }
  // The current group (as the desktop's switcher reports it, when there is one), none
  // when it cannot be read.
  std::optional<int> currentGroup();
  // While a boundary key is held the group is the one in its event (nothing but this
  // program can change it then), so it need not be asked of the server each time.
  std::optional<int> heldGroup;
  const std::vector<XkbLayout>& layouts();

  // The desktop's own way to select layouts; none for the XKB group lock.
  void setSwitcher(std::unique_ptr<LayoutSwitcher> switcher);
  LayoutSwitchKind switchKind() const;

 private:
  std::optional<int> lockedGroup() const;
  bool lockGroup(int group);
  std::shared_ptr<XDisplay> display_;
  std::optional<std::vector<XkbLayout>> cached_;
  std::unique_ptr<LayoutSwitcher> switcher_;
};

}  // namespace kavrin::linux_desktop
