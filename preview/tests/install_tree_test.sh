#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the tree as a Linux desktop and a
# software centre read it: install_tree_test.sh <build dir>
set -euo pipefail
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }
id=app.kavrin.Kavrin
[[ -x "$prefix/bin/kavrin" ]] || fail "bin/kavrin"
# The command answers its text modes itself and finds its parts in libexec/kavrin.
for part in kavrin-app kavrin-diagnose; do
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
for picture in story-disappointed story-confused story-idea story-celebrating story-frustrated \
  story-relieved appstore-continuous-texture-v1; do
  [[ -f "$prefix/share/kavrin/pictures/$picture.png" ]] || fail "picture $picture"
done

desktop-file-validate "$desktop"
grep -qx "Icon=$id" "$desktop" || fail "the desktop file's Icon is not $id"
appstreamcli validate --pedantic --no-net "$metainfo"
# The tree as a whole: the metainfo's launchable, icon and binary are where it says.
appstreamcli validate-tree --pedantic --no-net "$prefix"
echo "install tree ok"
