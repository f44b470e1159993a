#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A text entry on Wayland for the engine's Wayland test, GTK 3 (default) or Qt 5
("qt" as the argument), driven over stdin:
  get    -> "text <json string>"
  focus  -> "focus true|false" (the window is active and the entry has the keyboard)
  quit
On start it prints "ready".
"""
import json
import sys


def serve(answer, quit_loop):
    line = sys.stdin.readline()
    command = line.strip()
    if not line or command == "quit":
        quit_loop()
        return False
    print(answer(command), flush=True)
    return True


def gtk():
    import gi

    gi.require_version("Gtk", "3.0")
    from gi.repository import GLib, Gtk

    window = Gtk.Window(title="kavrin-wayland-field")
    entry = Gtk.Entry()
    window.add(entry)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()

    def answer(command):
        if command == "get":
            return "text " + json.dumps(entry.get_text())
        return "focus " + ("true" if window.is_active() and entry.has_focus() else "false")

    GLib.io_add_watch(sys.stdin, GLib.IO_IN, lambda *_: serve(answer, Gtk.main_quit))
    print("ready", flush=True)
    Gtk.main()


def qt():
    from PyQt5 import QtCore, QtWidgets

    app = QtWidgets.QApplication(sys.argv[:1])
    entry = QtWidgets.QLineEdit()
    entry.setWindowTitle("kavrin-wayland-field")
    entry.show()
    entry.setFocus()

    def answer(command):
        if command == "get":
            return "text " + json.dumps(entry.text())
        return "focus " + ("true" if entry.isActiveWindow() and entry.hasFocus() else "false")

    notifier = QtCore.QSocketNotifier(sys.stdin.fileno(), QtCore.QSocketNotifier.Read)
    notifier.activated.connect(lambda: serve(answer, app.quit))
    QtCore.QTimer.singleShot(0, lambda: print("ready", flush=True))
    app.exec_()


if __name__ == "__main__":
    qt() if sys.argv[1:] == ["qt"] else gtk()
