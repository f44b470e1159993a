// SPDX-License-Identifier: GPL-3.0-or-later
#include "kavrin/linux/xkb_input_sources.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XKBrules.h>

#include <cstdlib>

#include "kavrin/core/language_table.h"
#include "kavrin/linux/layout_switchers.h"

namespace kavrin::linux_desktop {
namespace {

using platform::InputSource;

// Presents the layout groups of the X keyboard as opaque input source handles and switches between
// them. Layout names are read from the X server, parsed into one entry per group, cut to the
// groups the keymap has and cached; listing, finding the current source and selecting all work
// from that cache. A switcher, when set, is asked first for the current group and does the
// selecting; otherwise the locked XKB group is read and set directly.
class LayoutSource final : public platform::HandleObject {
 public:
  explicit LayoutSource(XkbLayout layout) : layout(std::move(layout)) {}
  // Compares by value, so handles made by separate calls are equal. The group counts too: in
  // "us,ru,us" the first and third layouts share the identifier "xkb:us".
  bool sameAs(const HandleObject& other) const override {
    auto* o = dynamic_cast<const LayoutSource*>(&other);
    return o && o->layout.group == layout.group && o->layout.identifier == layout.identifier;
  }
  XkbLayout layout;
};

// Null for a handle of another kind. The pointer leads into the handle's own object, so it must
// not outlive that object.
const XkbLayout* layoutOf(const InputSource& source) {
  auto* object = source.as<LayoutSource>();
  return object ? &object->layout : nullptr;
}

// The handle holds a copy of the layout and so stays readable after the cached list is replaced.
InputSource handleFor(const XkbLayout& layout) {
  return InputSource(std::make_shared<LayoutSource>(layout));
}

// Empty parts are kept, so that positions still match group numbers: ",phonetic" gives "" and
// "phonetic". The parts are views into `text`, which must outlive them.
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

std::vector<std::string> languagesOfLayout(std::string_view layout) {
  if (const LanguageInfo* row = languageInfoForXkbLayout(layout)) return {std::string(row->code)};
  return {};
}

// Pairs names and variants by position: "us,ru" with ",phonetic" gives "xkb:us" in group 0 and
// "xkb:ru(phonetic)" in group 1. A variant list that is too short leaves the remaining variants
// empty.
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
    layout.languages = languagesOfLayout(layout.layout);
    result.push_back(std::move(layout));
  }
  return result;
}

XkbInputSources::XkbInputSources(std::shared_ptr<XDisplay> display)
    : display_(std::move(display)) {}

// Asks the server only while `cached_` is unset. An empty result is cached as well, so a failed
// read is not repeated by the next call.
const std::vector<XkbLayout>& XkbInputSources::layouts() {
  if (cached_) return *cached_;
  std::vector<XkbLayout> result;
  XkbRF_VarDefsRec defs{};
  char* rulesFile = nullptr;
  if (XkbRF_GetNamesProp(display_->get(), &rulesFile, &defs)) {
    result = parseXkbLayouts(defs.layout ? defs.layout : "", defs.variant ? defs.variant : "");
  }
  // The parsed layouts own copies of the text by now. Strings that were not filled in are still
  // null, which free() accepts.
  std::free(rulesFile);
  std::free(defs.model);
  std::free(defs.layout);
  std::free(defs.variant);
  std::free(defs.options);
  // The keymap may have fewer groups than the names claim (or the names may be absent):
  // only groups the keyboard really has can be selected.
  if (XkbDescPtr desc = XkbGetKeyboard(display_->get(), XkbControlsMask, XkbUseCoreKbd)) {
    int groups = desc->ctrls ? desc->ctrls->num_groups : 0;
    XkbFreeKeyboard(desc, 0, True);
    // Four names on a keymap with two groups leave groups 0 and 1. A count of zero means the
    // number is unknown, and the list stays whole.
    if (groups > 0 && static_cast<int>(result.size()) > groups) result.resize(groups);
  }
  cached_ = std::move(result);
  return *cached_;
}

void XkbInputSources::setSwitcher(std::unique_ptr<LayoutSwitcher> switcher) {
  switcher_ = std::move(switcher);
}

LayoutSwitchKind XkbInputSources::switchKind() const {
  return switcher_ ? switcher_->kind() : LayoutSwitchKind::xkbLock;
}

// A held group wins over what the desktop reports; a switcher that cannot tell falls through to
// the XKB state.
std::optional<int> XkbInputSources::currentGroup() {
  if (heldGroup) return heldGroup;
  if (switcher_) {
    if (auto group = switcher_->current(layouts())) return group;
  }
  return lockedGroup();
}

std::optional<int> XkbInputSources::lockedGroup() const {
  XkbStateRec state{};
  if (XkbGetState(display_->get(), XkbUseCoreKbd, &state) != Success) return std::nullopt;
  // The locked group, not the effective one: a group shifted to only while a key is down does not
  // count.
  return state.locked_group;
}

std::optional<std::vector<InputSource>> XkbInputSources::createInputSourceList(bool) {
  // Every layout of the keymap is both installed and enabled: X has no disabled ones.
  std::vector<InputSource> sources;
  for (const auto& layout : layouts()) sources.push_back(handleFor(layout));
  return sources;
}

InputSource XkbInputSources::copyCurrentKeyboardInputSource() {
  auto group = currentGroup();
  if (!group) return {};
  for (const auto& layout : layouts()) {
    if (layout.group == *group) return handleFor(layout);
  }
  // The active group can lie outside the list, for instance when the names property is absent.
  return {};
}

std::optional<std::string> XkbInputSources::inputSourceID(const InputSource& source) {
  auto* layout = layoutOf(source);
  if (!layout) return std::nullopt;
  return layout->identifier;
}

std::optional<std::string> XkbInputSources::inputSourceType(const InputSource& source) {
  if (!layoutOf(source)) return std::nullopt;
  return std::string(platform::kTISTypeKeyboardLayout);
}

// A layout without a known language gives nullopt, not an empty list.
std::optional<std::vector<std::optional<std::string>>> XkbInputSources::inputSourceLanguages(
    const InputSource& source) {
  auto* layout = layoutOf(source);
  if (!layout || layout->languages.empty()) return std::nullopt;
  std::vector<std::optional<std::string>> languages(layout->languages.begin(),
                                                    layout->languages.end());
  return languages;
}

bool XkbInputSources::selectInputSource(const InputSource& source) {
  auto* layout = layoutOf(source);
  if (!layout) return false;
  // The layout must still be in the keymap: a handle kept across a keymap change may
  // name a group that is now another layout.
  bool present = false;
  for (const auto& current : layouts()) {
    // Both must match: after "us,ru" becomes "ru,us", an old handle for "xkb:ru" in group 1 is
    // refused, although that layout is now in group 0.
    present =
        present || (current.group == layout->group && current.identifier == layout->identifier);
  }
  if (!present) return false;
  const bool selected =
      switcher_ ? switcher_->select(*layout, layouts()) : lockGroup(layout->group);
  if (!selected) return false;
  // Without this, currentGroup() would go on reporting the old held group. It is touched only
  // after a successful switch, and never set here if nothing was held.
  if (heldGroup) heldGroup = layout->group;
  return true;
}

// XkbLockGroup only queues the request. The sync makes the server process it, and reading the
// state back tells whether the group really took effect.
bool XkbInputSources::lockGroup(int group) {
  if (!XkbLockGroup(display_->get(), XkbUseCoreKbd, group)) return false;
  XSync(display_->get(), False);
  return lockedGroup() == group;
}

}  // namespace kavrin::linux_desktop
