// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kavrin/linux/x_display.h"
#include "kavrin/linux/xkb_layouts.h"

namespace kavrin::linux_desktop {

// Who owns the keyboard layout on this desktop, and so how a layout is selected and read.
enum class LayoutSwitchKind {
  xkbLock,         // the XKB group lock sticks (bare X11, KWin without its service, openbox)
  kdeKeyboard,     // KDE's org.kde.keyboard service (kded's keyboard module)
  gnomeExtension,  // GNOME Shell with Kavrin's Shell extension enabled
  gnomeShortcut,   // GNOME Shell without it: the switch-input-source shortcut, through XTest
};

// "xkb", "kde", "gnome-extension", "gnome-shortcut": the name --diagnose prints.
std::string_view layoutSwitchName(LayoutSwitchKind kind);

// The Shell extension shipped with Kavrin: its identifier, object and interface.
inline constexpr const char* kGnomeExtensionUuid = "layouts@kavrin.app";
inline constexpr const char* kGnomeExtensionPath = "/app/kavrin/Layouts";
inline constexpr const char* kGnomeExtensionInterface = "app.kavrin.Layouts";

// GNOME's name of an XKB layout as an input source and back: "xkb:us", "xkb:de+nodeadkeys".
std::string gnomeSourceName(const XkbLayout& layout);
// The group of the layout GNOME calls `source` among `layouts`; none for another kind of
// source ("ibus:kavrin") or one the keymap does not hold.
std::optional<int> groupOfGnomeSource(std::string_view source,
                                      const std::vector<XkbLayout>& layouts);

// A GTK accelerator as GNOME's settings hold it ("<Super>space", "<Shift><Alt>x"): the
// modifier keysyms to hold and the key to press. None when it cannot be read.
struct Accelerator {
  std::vector<unsigned long> modifiers;  // keysyms: Super_L, Shift_L, Control_L, Alt_L
  unsigned long key = 0;
};
std::optional<Accelerator> parseAccelerator(std::string_view text);

// The desktop's layout owner, asked at start: KDE's service when its name is on the
// session bus, GNOME Shell when its name is (its extension answers or not), the XKB lock
// otherwise. None for the XKB lock (XkbLayouts does that itself).
std::unique_ptr<LayoutSwitcher> chooseLayoutSwitcher(std::shared_ptr<XDisplay> display);

// GNOME Shell's side, for the dashboard: whether Kavrin's extension is installed where the
// Shell finds it, listed as enabled in its settings, and answering now.
struct GnomeExtensionState {
  bool shellRunning = false;
  bool installed = false;
  bool enabled = false;
  bool answering = false;
};
GnomeExtensionState gnomeExtensionState();
// Adds the extension to the Shell's enabled extensions (the user agreed to it) and asks
// the running Shell to enable it at once; true when the setting now lists it.
bool enableGnomeExtension();

// GNOME's input sources (org.gnome.desktop.input-sources sources): whether the setting
// exists here and whether it lists Kavrin's input method, ('ibus', 'kavrin').
struct GnomeInputSourcesState {
  bool available = false;
  bool hasKavrin = false;
};
GnomeInputSourcesState gnomeInputSourcesState();
// Appends ('ibus', 'kavrin') to GNOME's input sources; true when it is listed after.
bool addKavrinToGnomeInputSources();

// A Wayland session (XDG_SESSION_TYPE, or a Wayland display named): X11 programs reach
// only the X11 windows there, through Xwayland.
bool isWaylandSession();

}  // namespace kavrin::linux_desktop
