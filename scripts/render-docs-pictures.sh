#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Renders the README's pictures of the views into docs/ (offscreen, no display needed).
set -euo pipefail
cd "$(dirname "$0")/.." && cmake --build --preset dev --target kavrin_ui_pictures && ./build/dev/ui/kavrin_ui_pictures docs
