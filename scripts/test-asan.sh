#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cmake --preset asan
cmake --build --preset asan -j "$jobs"
# Every test runs once; only the live desktop tests, which time real applications on
# a shared machine, get one more attempt (ctest still prints the failed one): a real
# fault there fails twice.
status=0
ctest --preset asan -j "$jobs" -LE desktop || status=1
ctest --preset asan -L desktop --repeat until-pass:2 || status=1
exit $status
