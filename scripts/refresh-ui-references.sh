#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rewrites the reference pictures of the rendered-view tests (ui/tests/reference/) after
# an intended change of a view; review the pictures with `git diff` before committing.
set -euo pipefail
cd "$(dirname "$0")/.." && cmake --build --preset dev --target views_render_test && KAVRIN_UPDATE_REFERENCES=1 ctest --preset dev -R '^ViewRender\.'
