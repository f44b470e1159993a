#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A GTK 3 window with the three kinds of text field the desktop suite types into.

Driven over stdin/stdout by the commands of field_commands.py (caret offsets in code
points here).
"""
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("GdkX11", "3.0")
from gi.repository import GdkX11, GLib, Gtk  # noqa: E402,F401

import field_commands  # noqa: E402
from field_commands import reply  # noqa: E402


class FieldsWindow(Gtk.Window):
    def __init__(self, title):
        super().__init__(title=title)
        self.set_default_size(640, 360)
        box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=6)
        box.set_border_width(8)
        self.entry = Gtk.Entry()
        self.entry.set_name("entry")
        self.area = Gtk.TextView()
        self.area.set_name("area")
        self.area.set_wrap_mode(Gtk.WrapMode.WORD_CHAR)
        scroller = Gtk.ScrolledWindow()
        scroller.set_vexpand(True)
        scroller.add(self.area)
        self.password = Gtk.Entry()
        self.password.set_name("password")
        self.password.set_visibility(False)
        for widget in (self.entry, scroller, self.password):
            box.pack_start(widget, widget is scroller, True, 0)
        self.add(box)
        self.connect("destroy", Gtk.main_quit)

    def widget(self, name):
        return {"entry": self.entry, "area": self.area, "password": self.password}[name]

    def text(self, name):
        if name == "area":
            buf = self.area.get_buffer()
            return buf.get_text(buf.get_start_iter(), buf.get_end_iter(), True)
        return self.widget(name).get_text()

    def set_text(self, name, text):
        if name == "area":
            buf = self.area.get_buffer()
            buf.set_text(text)
            buf.place_cursor(buf.get_end_iter())
        else:
            w = self.widget(name)
            w.set_text(text)
            w.set_position(-1)

    def insert(self, name, text):
        if name == "area":
            self.area.get_buffer().insert_at_cursor(text)
        else:
            w = self.widget(name)
            position = w.get_position()
            w.insert_text(text, position)
            w.set_position(position + len(text))

    def place(self, name, offset):
        if name == "area":
            buf = self.area.get_buffer()
            buf.place_cursor(buf.get_iter_at_offset(offset))
        else:
            self.widget(name).set_position(offset)

    def caret(self, name):
        if name == "area":
            buf = self.area.get_buffer()
            return buf.get_iter_at_mark(buf.get_insert()).get_offset()
        return self.widget(name).get_position()

    def focus_field(self, name):
        self.present()
        focus_without_selecting(self.widget(name))


def focus_without_selecting(widget):
    # A plain grab_focus selects an entry's whole text, as a Tab into it would.
    if isinstance(widget, Gtk.Entry):
        widget.grab_focus_without_selecting()
    else:
        widget.grab_focus()


def main():
    title = sys.argv[1] if len(sys.argv) > 1 else "Kavrin GTK fields"
    first = sys.argv[2] if len(sys.argv) > 2 else "entry"
    win = FieldsWindow(title)
    win.show_all()
    focus_without_selecting(win.widget(first))

    def on_command(source, condition):
        line = sys.stdin.readline()
        if not line:
            Gtk.main_quit()
            return False
        return field_commands.handle(win, line, Gtk.main_quit)

    GLib.io_add_watch(sys.stdin, GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, on_command)

    def announce():
        reply("ready %d" % win.get_window().get_xid())
        return False

    GLib.idle_add(announce)
    Gtk.main()


if __name__ == "__main__":
    main()
