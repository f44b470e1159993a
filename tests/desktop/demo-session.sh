#!/usr/bin/env bash
# The demo inside a private desktop (run by scripts/demo.sh through private-desktop.sh):
# a GTK text editor window, `kavrin --headless --enable` against it, and a few sentences
# typed in the wrong layout with XTest key codes, each printed as typed and as corrected.
set -uo pipefail

: "${KAVRIN_BIN:?}" "${KAVRIN_TYPE:?}" "${KAVRIN_DEMO_DIR:?}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$KAVRIN_DESKTOP_WORKDIR"

# Kavrin's settings live in the private desktop's own folder, never the user's.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_STATE_HOME="$work/home/.local/state" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$XDG_CACHE_HOME"

app_pid="" kavrin_pid=""
cleanup() {
  [ -n "$kavrin_pid" ] && kill -INT "$kavrin_pid" 2>/dev/null && wait "$kavrin_pid" 2>/dev/null
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  exec 7>&- 8<&- 2>/dev/null
}
trap cleanup EXIT

mkfifo "$work/app.in" "$work/app.out"
/usr/bin/python3 "$here/gtk_fields.py" "Kavrin demo — text editor" area \
  <"$work/app.in" >"$work/app.out" 2>"$work/app.err" &
app_pid=$!
exec 7>"$work/app.in" 8<"$work/app.out"
read -r -t 20 ready wid <&8 || { echo "demo: the editor window did not start" >&2; exit 1; }
xdotool windowfocus --sync "$wid"
echo "focus area" >&7
read -r -t 5 _ <&8

"$KAVRIN_BIN" --headless --enable >"$work/kavrin.out" 2>"$work/kavrin.err" &
kavrin_pid=$!
for _ in $(seq 100); do
  grep -q . "$work/kavrin.out" 2>/dev/null && break
  sleep 0.1
done
echo "kavrin: $(head -1 "$work/kavrin.out")"
grep -q "correcting" "$work/kavrin.out" || { cat "$work/kavrin.err" >&2; exit 1; }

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
mkdir -p "$KAVRIN_DEMO_DIR"
import -window root "$KAVRIN_DEMO_DIR/kavrin-demo.png" && echo "screenshot: $KAVRIN_DEMO_DIR/kavrin-demo.png"
echo "final text:"
final="$(field_text)"
printf '%s\n' "${final%|}" | sed 's/^/  | /'
