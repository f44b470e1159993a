#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package Kavrin needs to build, test and run.
# Idempotent: packages already installed are skipped, and apt is not touched
# at all when nothing is missing.
set -euo pipefail

packages=(
  # toolchain and test tools
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang-format
  # language engine
  libicu-dev nlohmann-json3-dev
  # spelling
  libhunspell-dev hunspell-en-us hunspell-ru hunspell-de-de hunspell-es hunspell-fr hunspell-uk
  # Linux desktop backend
  libx11-dev libxi-dev libxtst-dev libxkbfile-dev libxkbcommon-dev libxkbcommon-x11-dev
  libatspi2.0-dev libglib2.0-dev
  # the sound after a correction
  libcanberra-dev
  # the IBus input method, and its live test's daemon and GTK input module
  libibus-1.0-dev ibus ibus-gtk3
  # a headless Wayland compositor for its Wayland test, and Qt 5 on Wayland
  mutter qtwayland5
  # Qt 6
  qt6-base-dev qt6-declarative-dev qt6-svg-dev qt6-multimedia-dev
  # Qt Quick's accessible item, extended to report disabled controls
  qt6-declarative-private-dev
  qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick
  qml6-module-qtquick-templates qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window fonts-dejavu-core
  # the views: their UI and monospaced families (both with Cyrillic) and the symbol font
  fonts-inter fonts-jetbrains-mono fonts-material-design-icons-iconfont
  # the install tree's checks: the desktop entry and the software-centre metadata
  desktop-file-utils appstream libxml2-utils
  # the translations: Qt's lupdate/lrelease, and msgfmt for the input method's texts
  qt6-tools-dev qt6-l10n-tools gettext
  # the Debian package: debhelper, lintian, and the man page check
  debhelper lintian man-db
  # private desktop for the live tests and the demo
  xvfb xdotool x11-xkb-utils x11-utils at-spi2-core dbus dbus-x11 gir1.2-gtk-3.0
  python3-gi python3-pyqt5 gir1.2-atspi-2.0 imagemagick x11-apps
  # a real window manager with its default key bindings (Alt+Space is its window menu)
  openbox
  # the desktops' own compositors for their live tests: GNOME Shell (with a stand-in
  # login manager on a private system bus) and KDE's KWin, X11 and Wayland, the IBus
  # route KWin offers on Wayland, and Qt 6 on Wayland for the application there
  gnome-shell python3-dbusmock kwin-x11 kwin-wayland ibus-wayland qt6-wayland
  # keys for the KWin Wayland test (its fake-input protocol) and GTK 4 fields; ss, which
  # shows the application's connection to the compositor in the Wayland tests
  libwayland-dev plasma-wayland-protocols gir1.2-gtk-4.0 iproute2
  # the browser path's live test (a local page in Chromium)
  chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${#missing[@]} packages: ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
