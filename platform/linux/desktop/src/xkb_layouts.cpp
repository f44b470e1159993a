// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/xkb_layouts.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XKBrules.h>

#include <algorithm>
#include <cstdlib>

#include "kavrin/core/language_table.h"
#include "kavrin/linux/layout_switchers.h"

namespace kavrin::linux_desktop {
namespace {

// Lists the layouts of the X keyboard as plain values with string ids and selects one by its id.
// The names the server keeps are parsed into one entry per group, limited to the groups of the
// keymap and cached for the other calls. Reading the current group prefers a held group, then the
// switcher, then the locked XKB group. Selecting goes through the switcher if there is one, else
// through an XKB lock that is checked afterwards.
platform::Layout layoutOf(const XkbLayout& layout) {
  return platform::Layout{layout.identifier, layout.layout, layout.variant, layout.language};
}

// Neighbouring commas give empty parts, and empty text gives one empty part, so an index here is
// still a group number.
std::vector<std::string_view> splitCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    auto comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return parts;
}

}  // namespace

// An empty string means the table has no language for the layout.
std::string languageOfLayout(std::string_view layout) {
  if (const LanguageInfo* row = languageInfoForXkbLayout(layout)) return std::string(row->code);
  return {};
}

// With "us,ru,de" and ",phonetic," the second entry is group 1, "xkb:ru(phonetic)", and the others
// have no variant. Five names give four entries.
std::vector<XkbLayout> parseXkbLayouts(std::string_view layouts, std::string_view variants) {
  std::vector<XkbLayout> result;
  if (layouts.empty()) return result;
  auto names = splitCommas(layouts);
  auto kinds = splitCommas(variants);
  // XKB has at most four groups; anything past them is never active.
  for (std::size_t i = 0; i < names.size() && i < XkbNumKbdGroups; ++i) {
    XkbLayout layout;
    layout.group = static_cast<int>(i);
    layout.layout = std::string(names[i]);
    if (i < kinds.size()) layout.variant = std::string(kinds[i]);
    layout.identifier = "xkb:" + layout.layout;
    if (!layout.variant.empty()) layout.identifier += "(" + layout.variant + ")";
    layout.language = languageOfLayout(layout.layout);
    result.push_back(std::move(layout));
  }
  return result;
}

XkbLayouts::XkbLayouts(std::shared_ptr<XDisplay> display) : display_(std::move(display)) {}

// The reference leads into the cache, so it holds only until the cache is replaced or cleared.
const std::vector<XkbLayout>& XkbLayouts::layouts() {
  if (cached_) return *cached_;
  std::vector<XkbLayout> result;
  XkbRF_VarDefsRec defs{};
  char* rulesFile = nullptr;
  if (XkbRF_GetNamesProp(display_->get(), &rulesFile, &defs)) {
    result = parseXkbLayouts(defs.layout ? defs.layout : "", defs.variant ? defs.variant : "");
  }
  std::free(rulesFile);
  std::free(defs.model);
  std::free(defs.layout);
  std::free(defs.variant);
  std::free(defs.options);
  // The keymap may have fewer groups than the names claim (or the names may be absent):
  // only groups the keyboard really has can be selected.
  if (XkbDescPtr desc = XkbGetKeyboard(display_->get(), XkbControlsMask, XkbUseCoreKbd)) {
    int groups = desc->ctrls ? desc->ctrls->num_groups : 0;
    // Frees the description along with its controls, so the group count has to be read before
    // this.
    XkbFreeKeyboard(desc, 0, True);
    if (groups > 0 && static_cast<int>(result.size()) > groups) result.resize(groups);
  }
  cached_ = std::move(result);
  return *cached_;
}

void XkbLayouts::setSwitcher(std::unique_ptr<LayoutSwitcher> switcher) {
  switcher_ = std::move(switcher);
}

LayoutSwitchKind XkbLayouts::switchKind() const {
  return switcher_ ? switcher_->kind() : LayoutSwitchKind::xkbLock;
}

// The switcher receives the layout list to express its answer as a group; when it has none, the
// XKB state decides.
std::optional<int> XkbLayouts::currentGroup() {
  if (heldGroup) return heldGroup;
  if (switcher_) {
    if (auto group = switcher_->current(layouts())) return group;
  }
  return lockedGroup();
}

std::optional<int> XkbLayouts::lockedGroup() const {
  XkbStateRec state{};
  if (XkbGetState(display_->get(), XkbUseCoreKbd, &state) != Success) return std::nullopt;
  // Groups latched or held by a key are left out, as they pass without a layout switch.
  return state.locked_group;
}

std::optional<std::vector<platform::Layout>> XkbLayouts::list() {
  std::vector<platform::Layout> list;
  for (const auto& layout : layouts()) list.push_back(layoutOf(layout));
  return list;
}

// Nullopt both when the group cannot be read and when no listed layout has it.
std::optional<platform::Layout> XkbLayouts::current() {
  auto group = currentGroup();
  if (!group) return std::nullopt;
  for (const auto& layout : layouts()) {
    if (layout.group == *group) return layoutOf(layout);
  }
  return std::nullopt;
}

bool XkbLayouts::select(std::string_view id) {
  // By the keymap as it is now: an id kept across a keymap change may be gone, or be in
  // another group.
  const auto& all = layouts();
  // The first match wins: in "us,ru,us" the id "xkb:us" selects group 0, never group 2.
  auto layout = std::find_if(all.begin(), all.end(), [&](const XkbLayout& candidate) {
    return candidate.identifier == id;
  });
  if (layout == all.end()) return false;
  const bool selected = switcher_ ? switcher_->select(*layout, all) : lockGroup(layout->group);
  if (!selected) return false;
  // Moves a held group along with the switch, since currentGroup() returns it before asking
  // anything else.
  if (heldGroup) heldGroup = layout->group;
  return true;
}

bool XkbLayouts::lockGroup(int group) {
  if (!XkbLockGroup(display_->get(), XkbUseCoreKbd, group)) return false;
  // Waits until the server has handled the queued lock; the comparison below then catches a group
  // that was not taken.
  XSync(display_->get(), False);
  return lockedGroup() == group;
}

}  // namespace kavrin::linux_desktop
