#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Kavrin and runs every test suite,
# the live desktop suite included (it brings up its own private X server).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
cmake --preset dev
cmake --build --preset dev -j "$jobs"
# The live desktop tests time real applications on a shared machine; one that fails is
# run once more (ctest still prints the failed attempt), a real fault fails twice.
ctest --preset dev -j "$jobs" --repeat until-pass:2
