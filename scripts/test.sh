#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a fresh Debian 12 machine, builds Kavrin and runs every test suite,
# the live desktop suite included (it brings up its own private X server).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake --preset dev
cmake --build --preset dev -j "$jobs"
# Every test runs once; only the live desktop tests, which time real applications on
# a shared machine, get one more attempt (ctest still prints the failed one): a real
# fault there fails twice.
status=0
ctest --preset dev -j "$jobs" -LE desktop || status=1
ctest --preset dev -L desktop --repeat until-pass:2 || status=1
exit $status
