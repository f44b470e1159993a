#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Floods Kavrin's ConvertLayout on the session bus, for the live tests and benchmarks.

  bus_flood.py CALLS [LENGTH]   CALLS calls, all sent at once (none waits for the one
                                before), each with a text of LENGTH letters (default 6);
                                prints "done <calls answered> <errors> <slowest call ms>
                                <whole run ms>"
  bus_flood.py error LENGTH     one call with a text of LENGTH letters; prints
                                "error <D-Bus error name> <message>" or "ok <length>"
"""
import sys
import time

from gi.repository import Gio, GLib

NAME, PATH, IFACE = "app.kavrin.Kavrin", "/app/kavrin/Kavrin", "app.kavrin.Kavrin"


def text_of(length):
    return ("ghbdtn " * (length // 7 + 1))[:length]


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    if sys.argv[1] == "error":
        try:
            reply = bus.call_sync(NAME, PATH, IFACE, "ConvertLayout",
                                  GLib.Variant("(s)", (text_of(int(sys.argv[2])),)),
                                  GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 60000, None)
            print("ok", len(reply.unpack()[0]))
        except GLib.Error as error:
            name = Gio.DBusError.get_remote_error(error)
            message = error.message.split(name + ": ", 1)[-1]
            print("error", name, message)
        return
    calls = int(sys.argv[1])
    text = text_of(int(sys.argv[2]) if len(sys.argv) > 2 else 6)
    loop = GLib.MainLoop()
    state = {"answered": 0, "errors": 0, "slowest": 0.0}
    start = time.monotonic()

    def answered(source, result, sent):
        try:
            source.call_finish(result)
        except GLib.Error:
            state["errors"] += 1
        state["slowest"] = max(state["slowest"], time.monotonic() - sent)
        state["answered"] += 1
        if state["answered"] == calls:
            loop.quit()

    for _ in range(calls):
        bus.call(NAME, PATH, IFACE, "ConvertLayout", GLib.Variant("(s)", (text,)),
                 GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, 60000, None, answered,
                 time.monotonic())
    loop.run()
    print("done", state["answered"], state["errors"], round(state["slowest"] * 1000, 1),
          round((time.monotonic() - start) * 1000, 1))
    sys.stdout.flush()


if __name__ == "__main__":
    main()
