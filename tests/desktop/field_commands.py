# SPDX-License-Identifier: GPL-3.0-or-later
"""The command loop the field windows of the desktop suite share (gtk_fields.py, qt_fields.py).

The test drives a window over stdin/stdout, one command per line, so it can read the
fields back without going through the accessibility bus it is testing:
  get NAME            -> "text NAME <json string>"
  set NAME <json>     -> replaces the text, caret at the end, prints "ok"
  focus NAME          -> gives NAME keyboard focus, prints "ok"
  caret NAME          -> "caret NAME <offset>" (the toolkit's count: GTK code points,
                         Qt UTF-16 units)
  place NAME N        -> puts the caret at offset N (the toolkit's count), prints "ok"
  insert NAME <json>  -> inserts the text at the caret, as an input method would
  hang SECONDS        -> busy and deaf for that long, then prints "ok"
  quit
NAME is entry, area or password.  On start the window prints "ready <window id>".

A window offers text(name), set_text(name, text), focus_field(name), caret(name),
place(name, offset) and insert(name, text); the toolkit's script reads the lines and
hands each to handle().
"""
import json
import sys
import time


def reply(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def handle(win, line, quit):
    """Runs one command line on the window; False once the window should go."""
    parts = line.rstrip("\n").split(" ", 2)
    cmd = parts[0]
    try:
        if cmd == "get":
            reply("text %s %s" % (parts[1], json.dumps(win.text(parts[1]))))
        elif cmd == "set":
            win.set_text(parts[1], json.loads(parts[2]) if len(parts) > 2 else "")
            reply("ok")
        elif cmd == "focus":
            win.focus_field(parts[1])
            reply("ok")
        elif cmd == "caret":
            reply("caret %s %d" % (parts[1], win.caret(parts[1])))
        elif cmd == "hang":
            # Busy and deaf, as a hung application is: nothing is answered meanwhile.
            time.sleep(float(parts[1]))
            reply("ok")
        elif cmd == "insert":
            win.insert(parts[1], json.loads(parts[2]))
            reply("ok")
        elif cmd == "place":
            win.place(parts[1], int(parts[2]))
            reply("ok")
        elif cmd == "quit":
            quit()
            return False
        else:
            reply("error unknown command")
    except Exception as error:  # the test reads the failure instead of a hang
        reply("error %s" % type(error).__name__)
    return True
