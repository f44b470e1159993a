#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Two text entries on Wayland for the input method's compositor tests, in GTK 3, GTK 4
or Qt 5 (the argument), driven over stdin:
  get NAME     -> "text <json string>"          NAME is first or second
  focus NAME   -> moves the keyboard focus there, "ok"
  active       -> "active true|false" (the window is active and an entry has the keyboard)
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
    print(answer(command.split(" ")), flush=True)
    return True


def gtk(version):
    import gi

    gi.require_version("Gtk", version)
    from gi.repository import GLib, Gtk

    window = Gtk.Window(title="kavrin-wayland-fields")
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=6)
    entries = {"first": Gtk.Entry(), "second": Gtk.Entry()}
    loop = GLib.MainLoop()
    if version == "4.0":
        box.append(entries["first"])
        box.append(entries["second"])
        window.set_child(box)
        window.connect("close-request", lambda *_: loop.quit())
        window.present()
    else:
        box.pack_start(entries["first"], False, False, 0)
        box.pack_start(entries["second"], False, False, 0)
        window.add(box)
        window.connect("destroy", lambda *_: loop.quit())
        window.show_all()

    def has_focus(entry):
        if version == "4.0":
            focus = window.get_focus()
            return focus is not None and (focus == entry or focus.is_ancestor(entry))
        return entry.has_focus()

    def answer(words):
        if words[0] == "get":
            return "text " + json.dumps(entries[words[1]].get_text())
        if words[0] == "focus":
            # As a click would: a plain grab_focus selects an entry's whole text.
            entries[words[1]].grab_focus_without_selecting()
            return "ok"
        active = window.is_active() and any(has_focus(e) for e in entries.values())
        return "active " + ("true" if active else "false")

    GLib.io_add_watch(sys.stdin, GLib.IO_IN, lambda *_: serve(answer, loop.quit))
    print("ready", flush=True)
    loop.run()


def qt():
    from PyQt5 import QtCore, QtWidgets

    app = QtWidgets.QApplication(sys.argv[:1])
    window = QtWidgets.QWidget()
    window.setWindowTitle("kavrin-wayland-fields")
    layout = QtWidgets.QVBoxLayout(window)
    entries = {"first": QtWidgets.QLineEdit(), "second": QtWidgets.QLineEdit()}
    layout.addWidget(entries["first"])
    layout.addWidget(entries["second"])
    window.show()
    entries["first"].setFocus()

    def answer(words):
        if words[0] == "get":
            return "text " + json.dumps(entries[words[1]].text())
        if words[0] == "focus":
            entries[words[1]].setFocus()
            return "ok"
        active = window.isActiveWindow() and any(e.hasFocus() for e in entries.values())
        return "active " + ("true" if active else "false")

    notifier = QtCore.QSocketNotifier(sys.stdin.fileno(), QtCore.QSocketNotifier.Read)
    notifier.activated.connect(lambda: serve(answer, app.quit))
    QtCore.QTimer.singleShot(0, lambda: print("ready", flush=True))
    app.exec_()


if __name__ == "__main__":
    which = sys.argv[1] if len(sys.argv) > 1 else "gtk3"
    if which == "qt":
        qt()
    else:
        gtk("4.0" if which == "gtk4" else "3.0")
