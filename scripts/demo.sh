#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The demo without a desktop: a private headless X server with its buses and a tray host,
# a GTK text editor window, the Kavrin application (onboarding finished and correction
# switched on with keys and clicks), and a few sentences typed in the wrong layout with
# XTest key codes, as a person would. Prints each sentence as typed and as corrected,
# saves screenshots (the editor, the panel over it, the onboarding), and tears
# everything down.
#
# Uses build/release (built first when missing); KAVRIN_BIN and KAVRIN_TYPE point
# elsewhere, KAVRIN_DEMO_DIR is where the screenshot goes (default build/demo).
set -euo pipefail
cd "$(dirname "$0")/.."

build="${KAVRIN_BUILD_DIR:-build/release}"
export KAVRIN_BIN="${KAVRIN_BIN:-$PWD/$build/app/kavrin}"
export KAVRIN_TYPE="${KAVRIN_TYPE:-$PWD/$build/platform/linux/desktop/kavrin-type}"
export KAVRIN_DEMO_DIR="${KAVRIN_DEMO_DIR:-$PWD/build/demo}"
# Room for the editor and the panel that opens at the top right, partly over it.
export KAVRIN_DESKTOP_SIZE="${KAVRIN_DESKTOP_SIZE:-960x600x24}"

if [ ! -x "$KAVRIN_BIN" ] || [ ! -x "$KAVRIN_TYPE" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target kavrin kavrin-type
fi

echo "Kavrin demo: a private desktop with the English and Russian layouts"
exec bash tests/desktop/private-desktop.sh run bash tests/desktop/demo-session.sh
