#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks the tree as a Linux desktop and a
# software centre read it: install_tree_test.sh <build dir> [sanitized]
set -euo pipefail
build="$1"
# A sanitizer build keeps source file names in its reports, in the program's data.
sanitized="${2:-}"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
id=app.kavrin.Kavrin
[[ -x "$prefix/bin/kavrin" ]] || fail "bin/kavrin"
# The command answers its text modes itself and finds its parts in libexec/kavrin.
for part in kavrin-app kavrin-diagnose kavrin-ibus kavrin-headless; do
  [[ -x "$prefix/libexec/kavrin/$part" ]] || fail "libexec/kavrin/$part"
done
[[ "$(printf ghbdtn | "$prefix/bin/kavrin" --convert)" == "привет" ]] || fail "kavrin --convert"
"$prefix/bin/kavrin" --diagnose | grep -q '^accessibilityGranted=' || fail "kavrin --diagnose"
render="$(mktemp -d)"
"$prefix/bin/kavrin" --render-preview "$render/pictures" | grep -q 'Превью сохранены' ||
  fail "kavrin --render-preview through the application's part"
rm -rf "$render"
desktop="$prefix/share/applications/$id.desktop"
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[[ -f "$desktop" ]] || fail "share/applications/$id.desktop"
[[ -f "$metainfo" ]] || fail "share/metainfo/$id.metainfo.xml"
for size in 16 22 24 32 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
  [[ -f "$png" ]] || fail "$png"
  # The PNG header holds the width and height at bytes 16..23.
  [[ "$(od -An -tu1 -j16 -N8 "$png" | tr -s ' ')" == " 0 0 $((size >> 8)) $((size & 255)) 0 0 $((size >> 8)) $((size & 255))" ]] ||
    fail "$png is not ${size}x${size}"
done
svg="$prefix/share/icons/hicolor/scalable/apps/$id.svg"
grep -q '<svg' "$svg" || fail "$svg"
for sound in Glass Ping Pop Tink; do
  [[ -f "$prefix/share/kavrin/sounds/$sound.wav" ]] || fail "sound $sound"
done
# The pictures are embedded in the program; nothing else reads a folder of them.
[[ ! -e "$prefix/share/kavrin/pictures" ]] || fail "share/kavrin/pictures is installed"

# The files that start the program name the installed one.
unit="$prefix/share/systemd/user/kavrin.service"
grep -qx "ExecStart=$prefix/bin/kavrin --headless" "$unit" || fail "the user unit's ExecStart"
grep -qx "Documentation=man:kavrin(1)" "$unit" || fail "the user unit's Documentation"
activation="$prefix/share/dbus-1/services/$id.service"
grep -qx "Name=$id" "$activation" || fail "the D-Bus service's Name"
grep -qx "Exec=$prefix/bin/kavrin" "$activation" || fail "the D-Bus service's Exec"
grep -q "<exec>$prefix/bin/kavrin --ibus</exec>" "$prefix/share/ibus/component/kavrin.xml" ||
  fail "the IBus component's exec"
man -l --warnings=all "$prefix/share/man/man1/kavrin.1" 2>&1 >/dev/null | grep . && fail "man page warnings"
[[ -f "$prefix/share/bash-completion/completions/kavrin" ]] || fail "bash completion"
# The input method's description in the user's language, from the component's text domain.
for language in ru de es fr; do
  mo="$prefix/share/locale/$language/LC_MESSAGES/kavrin.mo"
  [[ -f "$mo" ]] || fail "$mo"
  [[ "$(TEXTDOMAINDIR="$prefix/share/locale" LANGUAGE=$language LC_ALL=C.UTF-8 gettext kavrin \
    "$(sed -n 's:.*<description>\(Types .*\)</description>.*:\1:p' "$prefix/share/ibus/component/kavrin.xml")")" != Types* ]] ||
    fail "the engine's description has no $language translation"
done
bash -n "$prefix/share/bash-completion/completions/kavrin" || fail "bash completion syntax"
# The installed program holds no path of the tree it was built in (its debug information
# does, which packages strip).
tree="$(cd "$(dirname "$0")/../.." && pwd)"
[[ -n "$sanitized" ]] && echo "sanitizer build: its reports name the sources, tree paths not checked"
for program in "$prefix/bin/kavrin" "$prefix"/libexec/kavrin/*; do
  [[ -f "$program" && -z "$sanitized" ]] || continue
  objcopy --strip-debug "$program" "$prefix/stripped"
  if grep -qF "$tree" "$prefix/stripped"; then
    fail "$program holds a path of the source or build tree: $(strings "$prefix/stripped" | grep -F "$tree" | head -3)"
  fi
  rm -f "$prefix/stripped"
done

desktop-file-validate "$desktop"
grep -qx "Icon=$id" "$desktop" || fail "the desktop file's Icon is not $id"
appstreamcli validate --pedantic --no-net "$metainfo"
# The tree as a whole: the metainfo's launchable, icon and binary are where it says.
appstreamcli validate-tree --pedantic --no-net "$prefix"
echo "install tree ok"
