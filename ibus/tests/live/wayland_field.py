#!/usr/bin/python3
"""A GTK 3 text entry on Wayland for the engine's Wayland test, driven over stdin:
  get    -> "text <json string>"
  focus  -> "focus true|false" (the window is active and the entry has the keyboard)
  quit
On start it prints "ready".
"""
import json
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import GLib, Gtk  # noqa: E402


def main():
    window = Gtk.Window(title="kavrin-wayland-field")
    entry = Gtk.Entry()
    window.add(entry)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()

    def on_command(source, condition):
        line = sys.stdin.readline()
        command = line.strip()
        if not line or command == "quit":
            Gtk.main_quit()
            return False
        if command == "get":
            print("text " + json.dumps(entry.get_text()), flush=True)
        elif command == "focus":
            print("focus " + ("true" if window.is_active() and entry.has_focus() else "false"), flush=True)
        return True

    GLib.io_add_watch(sys.stdin, GLib.IO_IN, on_command)
    print("ready", flush=True)
    Gtk.main()


if __name__ == "__main__":
    main()
