#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Kavrin and runs it.
#   On a desktop session (DISPLAY set and answering): starts the Kavrin application on
#   it (tray item, onboarding on the first launch); extra arguments are passed on.
#   Without a display: runs scripts/demo.sh on a private headless desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)" --target kavrin
  exec build/release/app/kavrin "$@"
fi

echo "No desktop session here (DISPLAY is not set or does not answer): running the demo."
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target kavrin kavrin-type
exec bash scripts/demo.sh
