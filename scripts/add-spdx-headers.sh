#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence identifier at the top of every source of the project that lacks it
# (after a "#!" line): C++ and QML sources, shell, Python and CMake files.
#   scripts/add-spdx-headers.sh          add it where it is missing
#   scripts/add-spdx-headers.sh --check  list the files without it, fail if any
set -euo pipefail
cd "$(dirname "$0")/.."
tag="SPDX-License-Identifier: GPL-3.0-or-later"
check=no
[ "${1:-}" = "--check" ] && check=yes
missing=0
while IFS= read -r file; do
  [ -f "$file" ] || continue
  head -n 3 "$file" | grep -q "SPDX-License-Identifier:" && continue
  case "$file" in
    *.cpp | *.h | *.qml) line="// $tag" ;;
    *) line="# $tag" ;;
  esac
  if [ $check = yes ]; then
    echo "no licence header: $file"
    missing=1
    continue
  fi
  if head -n 1 "$file" | grep -q '^#!'; then
    { head -n 1 "$file"; echo "$line"; tail -n +2 "$file"; } >"$file.spdx"
  else
    { echo "$line"; cat "$file"; } >"$file.spdx"
  fi
  chmod --reference="$file" "$file.spdx"
  mv "$file.spdx" "$file"
done < <(git ls-files -- '*.cpp' '*.h' '*.qml' '*.sh' '*.py' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' \
  '.ci/run' | grep -v '^fuzz/corpus/')
exit $missing
