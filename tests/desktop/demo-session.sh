#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The demo inside a private desktop (run by scripts/demo.sh through private-desktop.sh):
# a tray host, a GTK text editor window, the Kavrin application started as on a first
# launch, its onboarding finished and correction switched on in its panel with clicks
# and keys as a user would, then a few sentences typed in the wrong layout with XTest key
# codes, each printed as typed and as corrected; screenshots of the editor and of the
# panel open over it.
set -uo pipefail

: "${KAVRIN_BIN:?}" "${KAVRIN_TYPE:?}" "${KAVRIN_DEMO_DIR:?}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$KAVRIN_DESKTOP_WORKDIR"

# Kavrin's settings live in the private desktop's own folder, never the user's.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_STATE_HOME="$work/home/.local/state" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME"

app_pid="" kavrin_pid="" host_pid=""
cleanup() {
  [ -n "$kavrin_pid" ] && kill -INT "$kavrin_pid" 2>/dev/null && wait "$kavrin_pid" 2>/dev/null
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null && wait "$host_pid" 2>/dev/null
  exec 7>&- 8<&- 5>&- 6<&- 2>/dev/null
}
trap cleanup EXIT

# The desktop's tray: a minimal host on the private session bus.
mkfifo "$work/host.in" "$work/host.out"
/usr/bin/python3 "$here/tray_host.py" <"$work/host.in" >"$work/host.out" 2>"$work/host.err" &
host_pid=$!
exec 5>"$work/host.in" 6<"$work/host.out"
read -r -t 10 _ <&6 || { echo "demo: the tray host did not start" >&2; exit 1; }
host() {
  echo "$1" >&5
  local line
  read -r -t 5 line <&6
  printf '%s' "$line"
}

mkfifo "$work/app.in" "$work/app.out"
/usr/bin/python3 "$here/gtk_fields.py" "Kavrin demo — text editor" area \
  <"$work/app.in" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
exec 7>"$work/app.in" 8<"$work/app.out"
read -r -t 20 ready wid <&8 || { echo "demo: the editor window did not start" >&2; exit 1; }

# First launch: the tray item appears and the onboarding opens.
"$KAVRIN_BIN" >"$work/kavrin.out" 2>"$work/kavrin.err" &
kavrin_pid=$!
for _ in $(seq 100); do
  [ "$(host items)" != "items []" ] && break
  sleep 0.1
done
echo "kavrin: $(host tooltip | cut -d' ' -f2-)"
sleep 1
mkdir -p "$KAVRIN_DEMO_DIR"
import -window root "$KAVRIN_DEMO_DIR/kavrin-onboarding.png"
# The onboarding's button has the focus: Return through its five chapters.
for _ in 1 2 3 4 5; do
  "$KAVRIN_TYPE" $'\n'
  sleep 0.4
done
echo "kavrin: $(host tooltip | cut -d' ' -f2-)  (onboarding finished, the dashboard is open)"

# Correction is switched on with the switch in the panel (top right, no tray geometry).
host activate >/dev/null
sleep 0.8
read -r screen_w _ < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
xdotool mousemove $((screen_w - 8 - 360 + 298)) $((8 + 96)) click 1
for _ in $(seq 50); do
  host tooltip | grep -qE "работает|running|aktiv|en marcha|actif" && break
  sleep 0.1
done
echo "kavrin: $(host tooltip | cut -d' ' -f2-)"
host tooltip | grep -qE "работает|running|aktiv|en marcha|actif" || { cat "$work/kavrin.err" >&2; exit 1; }

xdotool windowfocus --sync "$wid"
echo "focus area" >&7
read -r -t 5 _ <&8
sleep 0.3

field_text() {
  echo "get area" >&7
  local line
  read -r -t 5 line <&8
  # A closing mark keeps the trailing newlines that $(...) would strip.
  /usr/bin/python3 -c 'import json,sys; sys.stdout.write(json.loads(sys.argv[1].split(" ",2)[2]) + "|")' "$line"
}

# Each sentence: what the keys spell on a US keyboard, typed as they come, and whether
# the user first switches to the English layout by hand (as after a Russian sentence).
sentences=(
  "ghbdtn vbh? rfr ltkf "
  "Vjcrdf - cnjkbwf Hjccbb/ "
  "hello world! "
  "ntcn pfrjyxty/ "
)
switch_to_english=(no yes no no)
notes=(
  "Russian typed with the English layout"
  "the user switched to English by hand; capitals and punctuation"
  "English typed with the Russian layout left from the line before"
  "Russian again, typed with the English layout"
)
for i in "${!sentences[@]}"; do
  s="${sentences[$i]}"
  [ "${switch_to_english[$i]}" = yes ] && setxkbmap -layout us,ru
  before="$(field_text)"
  before="${before%|}"
  "$KAVRIN_TYPE" --delay 45 "$s"
  sleep 0.4
  after="$(field_text)"
  after="${after%|}"
  echo
  echo "  ${notes[$i]}"
  echo "  keys typed : $s"
  echo "  corrected  : ${after#"$before"}"
  # Return ends the line (a boundary too).
  "$KAVRIN_TYPE" --delay 45 $'\n'
  sleep 0.2
done
echo
import -window root "$KAVRIN_DEMO_DIR/kavrin-demo.png" && echo "screenshot: $KAVRIN_DEMO_DIR/kavrin-demo.png"
# The panel open over the editor.
host activate >/dev/null
sleep 0.8
import -window root "$KAVRIN_DEMO_DIR/kavrin-panel.png" && echo "screenshot: $KAVRIN_DEMO_DIR/kavrin-panel.png"
echo "final text:"
final="$(field_text)"
printf '%s\n' "${final%|}" | sed 's/^/  | /'

# The interface in the user's language: Kavrin again with an English and a German
# locale, the dashboard it opens on launch and its panel.
for locale in en_US.UTF-8 de_DE.UTF-8; do
  short="${locale%%_*}"
  kill -INT "$kavrin_pid" 2>/dev/null && wait "$kavrin_pid" 2>/dev/null
  kavrin_pid=""
  for _ in $(seq 50); do [ "$(host items)" = "items []" ] && break; sleep 0.1; done
  LANGUAGE="" LC_ALL="" LC_MESSAGES="" LANG="$locale" "$KAVRIN_BIN" >>"$work/kavrin.out" 2>>"$work/kavrin.err" &
  kavrin_pid=$!
  for _ in $(seq 100); do
    [ "$(host items)" != "items []" ] && break
    sleep 0.1
  done
  # A second launch asks the running one to reopen: the dashboard.
  LANG="$locale" "$KAVRIN_BIN" >/dev/null 2>&1
  sleep 1.2
  import -window root "$KAVRIN_DEMO_DIR/kavrin-dashboard-$short.png" &&
    echo "screenshot ($locale): $KAVRIN_DEMO_DIR/kavrin-dashboard-$short.png"
  host activate >/dev/null
  sleep 0.8
  import -window root "$KAVRIN_DEMO_DIR/kavrin-panel-$short.png" &&
    echo "screenshot ($locale): $KAVRIN_DEMO_DIR/kavrin-panel-$short.png"
  echo "kavrin ($locale): $(host tooltip | cut -d' ' -f2-)"
done
