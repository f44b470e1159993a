#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed Kavrin on a private desktop, as a user gets it:
#   installed_live_test.sh <build dir> [package.deb]
# With a package (and root), it is installed on this machine with dpkg and purged at the
# end; otherwise the build is installed into a throw-away prefix, the same tree the
# package is made of. Then, in a private desktop whose session bus reads the installed
# D-Bus activation file: ConvertLayout with no Kavrin running starts the installed
# program, which answers; `kavrin --headless --enable` from the install corrects a word
# typed into a GTK field; with the package, `kavrin --diagnose` finds the IBus engine
# without IBUS_COMPONENT_PATH.
set -uo pipefail
build="$(cd "$1" && pwd)"
package="${2:-${KAVRIN_PACKAGE:-}}"
here="$(cd "$(dirname "$0")" && pwd)"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/kavrin-installed.XXXXXX")"
installed_package=""
cleanup() {
  [ -n "$installed_package" ] && dpkg --purge kavrin >/dev/null 2>&1
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if [ -n "$package" ]; then
  [ "$(id -u)" -eq 0 ] || fail "installing $package needs root"
  dpkg-query -W -f='${Status}' kavrin 2>/dev/null | grep -q 'install ok installed' &&
    fail "a kavrin package is installed already; this test would remove it"
  dpkg -i "$package" >"$tmp/dpkg.log" 2>&1 || { cat "$tmp/dpkg.log" >&2; fail "dpkg -i $package"; }
  installed_package=yes
  prefix=/usr
else
  prefix="$tmp/usr"
  cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"
  unset IBUS_COMPONENT_PATH
fi
kavrin="$prefix/bin/kavrin"
[ -x "$kavrin" ] || fail "$kavrin"
grep -qx "Exec=$kavrin" "$prefix/share/dbus-1/services/app.kavrin.Kavrin.service" ||
  fail "the D-Bus activation file does not start $kavrin"
grep -qx "ExecStart=$kavrin --headless" "$prefix/share/systemd/user/kavrin.service" ||
  fail "the user unit does not start $kavrin"

export HOME="$tmp/home" KAVRIN_INSTALLED="$kavrin" KAVRIN_TEST_HERE="$here"
export KAVRIN_TYPE="$build/platform/linux/desktop/kavrin-type" KAVRIN_WITH_PACKAGE="$installed_package"
mkdir -p "$HOME"
# The session bus reads share/dbus-1/services of every XDG data folder.
export XDG_DATA_DIRS="$prefix/share:/usr/local/share:/usr/share"
bash "$here/private-desktop.sh" run bash -c '
  set -uo pipefail
  fail() { echo "FAIL: $*" >&2; exit 1; }
  work="$KAVRIN_DESKTOP_WORKDIR"
  kavrin_pid=""; app_pid=""
  stop() {
    [ -n "$kavrin_pid" ] && kill "$kavrin_pid" 2>/dev/null && wait "$kavrin_pid" 2>/dev/null
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  }
  trap stop EXIT

  # No Kavrin runs: the call starts the installed one, which answers it.
  gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.NameHasOwner app.kavrin.Kavrin | grep -q false ||
    fail "a Kavrin runs before the call"
  answer="$(gdbus call --session --timeout 30 --dest app.kavrin.Kavrin \
    --object-path /app/kavrin/Kavrin --method app.kavrin.Kavrin.ConvertLayout ghbdtn 2>&1)"
  [ "$answer" = "('"'"'привет'"'"',)" ] || fail "ConvertLayout answered: $answer"
  owner="$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
    --method org.freedesktop.DBus.GetConnectionUnixProcessID app.kavrin.Kavrin | sed -E "s/.*uint32 ([0-9]+).*/\1/")"
  [ -n "$owner" ] || fail "no process owns app.kavrin.Kavrin"
  # kavrin hands the application over to its part in libexec/kavrin (the same process).
  exe="$(readlink "/proc/$owner/exe")"
  case "$exe" in
    "$KAVRIN_INSTALLED" | "$(dirname "$(dirname "$KAVRIN_INSTALLED")")"/libexec/kavrin/*) ;;
    *) fail "the bus started $exe, not $KAVRIN_INSTALLED" ;;
  esac
  echo "activation: ConvertLayout ghbdtn -> $answer, answered by $KAVRIN_INSTALLED"
  kill "$owner"
  for _ in $(seq 100); do kill -0 "$owner" 2>/dev/null || break; sleep 0.05; done

  # The installed program corrects a word typed into a GTK field.
  mkfifo "$work/app.in" "$work/app.out"
  /usr/bin/python3 "$KAVRIN_TEST_HERE/gtk_fields.py" "installed" entry \
    <"$work/app.in" >"$work/app.out" 2>"$work/app.err" &
  app_pid=$!
  exec 7>"$work/app.in" 8<"$work/app.out"
  read -r -t 20 _ wid <&8 || fail "the GTK window did not start"
  XDG_CONFIG_HOME="$work/kavrin-config" "$KAVRIN_INSTALLED" --headless --enable \
    >"$work/kavrin.out" 2>"$work/kavrin.err" &
  kavrin_pid=$!
  for _ in $(seq 150); do [ -s "$work/kavrin.out" ] && break; sleep 0.1; done
  grep -q "^Kavrin is correcting typing" "$work/kavrin.out" ||
    fail "the installed kavrin --headless did not start: $(cat "$work/kavrin.out" "$work/kavrin.err")"
  xdotool windowfocus --sync "$wid"
  echo "focus entry" >&7; read -r -t 5 _ <&8
  sleep 0.3
  "$KAVRIN_TYPE" --delay 30 "ghbdtn "
  text=""
  for _ in $(seq 100); do
    echo "get entry" >&7; read -r -t 5 line <&8
    text="$(/usr/bin/python3 -c "import json,sys; print(json.loads(sys.argv[1].split(\" \",2)[2]))" "$line")"
    [ "$text" = "привет " ] && break
    sleep 0.05
  done
  [ "$text" = "привет " ] || fail "typed ghbdtn and Space, the field shows \"$text\""
  echo "correction: ghbdtn + Space -> \"$text\" by $KAVRIN_INSTALLED --headless"

  # The package puts the IBus component where the daemon and --diagnose look.
  if [ -n "$KAVRIN_WITH_PACKAGE" ]; then
    diagnosis="$(env -u IBUS_COMPONENT_PATH "$KAVRIN_INSTALLED" --diagnose | head -1)"
    echo "$diagnosis" | grep -q "kavrinInstalled=true" || fail "--diagnose: $diagnosis"
    echo "diagnose: $diagnosis"
  fi
'
status=$?
[ $status -eq 0 ] && echo "installed kavrin ok ($prefix)"
exit $status
