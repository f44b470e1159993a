#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A stand-in for the model runner. It records how it was started into
# $KAVRIN_TEST_RECORD and answers the way $KAVRIN_TEST_RUNNER_MODE asks.
record="${KAVRIN_TEST_RECORD:-/nonexistent}"
if [ -d "$record" ]; then
  : > "$record/args"
  for argument in "$@"; do printf '%s\n' "$argument" >> "$record/args"; done
  pwd > "$record/cwd"
  readlink /proc/$$/fd/0 > "$record/stdin"
  readlink /proc/$$/fd/2 > "$record/stderr"
  stat -c %a "$(dirname "$4")" > "$record/workdir-mode"
  printf '%s\n' "$(dirname "$4")" > "$record/workdir"
  cp "$4" "$record/prompt"
fi

case "${KAVRIN_TEST_RUNNER_MODE:-good}" in
  good)
    printf '{"text":"  Привет, мир!\\n"}'
    ;;
  noisy)
    # Chatter on both streams around the answer; standard error goes nowhere.
    i=0
    while [ $i -lt 2000 ]; do
      echo "log line $i: loading tensors, this is noise on standard error" >&2
      i=$((i + 1))
    done
    echo "llama: model loaded"
    echo ""
    printf '{"text": "Готово.", "extra": {"a": 1}}\n'
    echo "llama: 12 tokens in 0.4 s"
    ;;
  brokenutf8)
    # The first three bytes of a four-byte sequence, inside the answer.
    printf '{"text":"a\360\237\230b"}\n'
    ;;
  blank)
    printf '{"text":" \\n\\t "}\n'
    ;;
  nojson)
    echo "the model said something that is not an object"
    ;;
  reversed)
    echo '} nothing here {'
    ;;
  notstring)
    echo '{"text": 42}'
    ;;
  missingtext)
    echo '{"answer": "hello"}'
    ;;
  fail)
    printf '{"text":"half"}'
    echo "loading the model" >&2
    printf 'error: the model is broken\n\n' >&2
    exit 3
    ;;
  hang)
    sleep 1000
    ;;
  flood)
    # Far more output than any answer, without end.
    exec yes '{"text":"again and again and again"}'
    ;;
  background)
    # Answers and exits, leaving a child behind that holds the output open.
    printf '{"text":"Готово."}\n'
    sleep 1000 &
    if [ -d "$record" ]; then echo $! > "$record/background"; fi
    exit 0
    ;;
  stubborn)
    # Ignores the polite request to stop; only the forced one ends it.
    trap '' TERM
    sleep 1000
    ;;
esac
exit 0
