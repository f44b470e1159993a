#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The IBus engine on Wayland: GNOME's compositor in its headless mode (no X server at
all, no Xwayland), a private session bus and ibus-daemon, GTK 3 and Qt 5 entries on
Wayland using the IBus input modules, and keys pressed through the compositor's remote-desktop
interface (evdev key codes), as a remote-desktop client would.

  ibus_wayland_test.py KAVRIN COMPONENT_DIR
"""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import gi

from gi.repository import Gio, GLib  # noqa: E402

KAVRIN = sys.argv[1] if len(sys.argv) > 1 else ""
COMPONENTS = sys.argv[2] if len(sys.argv) > 2 else ""
FIELD = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wayland_field.py")
WAIT = 10.0
REMOTE = "org.gnome.Mutter.RemoteDesktop"

# evdev key codes of the US keys the test types.
KEYS = {"g": 34, "h": 35, "b": 48, "d": 32, "t": 20, "n": 49, "v": 47, " ": 57, "shift": 42}


def wait_for(probe, what):
    deadline = time.monotonic() + WAIT
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("gave up waiting for " + what)
        time.sleep(0.05)


class WaylandSession:
    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="kavrin-wayland-")
        self.processes = []
        self.dbus_pid = None
        # The sanitizer build's options reach the programs under test too.
        keep = ("PATH", "LANG", "LC_ALL", "TMPDIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")
        self.env = {k: v for k, v in os.environ.items() if k in keep}
        run = os.path.join(self.home, "runtime")
        os.makedirs(run, mode=0o700)
        self.env.update(
            HOME=self.home,
            XDG_CONFIG_HOME=os.path.join(self.home, "config"),
            XDG_CACHE_HOME=os.path.join(self.home, "cache"),
            XDG_DATA_HOME=os.path.join(self.home, "data"),
            XDG_STATE_HOME=os.path.join(self.home, "state"),
            XDG_RUNTIME_DIR=run,
            IBUS_COMPONENT_PATH=COMPONENTS,
            IBUS_ADDRESS="unix:path=" + os.path.join(self.home, "ibus.socket"),
            WAYLAND_DISPLAY="kavrin-wayland",
        )
        settings = os.path.join(self.env["XDG_CONFIG_HOME"], "kavrin")
        os.makedirs(settings)
        with open(os.path.join(settings, "app.kavrin.json"), "w") as out:
            json.dump({"format": 1, "values": {"enabled": {"boolean": True},
                                                "nativeLayoutFlowV1": {"boolean": True}}}, out)
        bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             env=self.env, capture_output=True, text=True, timeout=WAIT).stdout.split()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus[0]
        self.dbus_pid = int(bus[1])
        self.start(["mutter", "--headless", "--wayland", "--no-x11", "--virtual-monitor", "1024x768",
                    "--wayland-display", self.env["WAYLAND_DISPLAY"]], "mutter.log")
        wait_for(lambda: os.path.exists(os.path.join(run, self.env["WAYLAND_DISPLAY"])), "the compositor")
        self.start(["ibus-daemon", "--panel=disable", "--emoji-extension=disable", "--config=disable",
                    "--cache=none", "--address=" + self.env["IBUS_ADDRESS"]], "daemon.log")
        wait_for(lambda: self.ibus("list-engine").returncode == 0, "the IBus daemon")
        self.ibus("engine", "kavrin")
        wait_for(lambda: self.ibus("engine").stdout.strip() == "kavrin", "the engine to be selected")
        self.bus = Gio.DBusConnection.new_for_address_sync(
            bus[0], Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        wait_for(lambda: self.has_name(REMOTE), "the remote-desktop interface")
        # The session lives as long as this connection.
        self.remote = self.call("/org/gnome/Mutter/RemoteDesktop", REMOTE, "CreateSession").unpack()[0]
        self.call(self.remote, REMOTE + ".Session", "Start")

    @classmethod
    def started(cls):
        """A session, or none left behind: what did start is stopped on a failure."""
        session = cls.__new__(cls)
        session.home, session.processes, session.dbus_pid = None, [], None
        try:
            session.__init__()
        except BaseException:
            session.close()
            raise
        return session

    def start(self, command, log):
        with open(os.path.join(self.home, log), "w") as out:
            self.processes.append(subprocess.Popen(command, env=self.env, stdout=out, stderr=subprocess.STDOUT))

    def has_name(self, name):
        reply = self.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                   "NameHasOwner", GLib.Variant("(s)", (name,)), None,
                                   Gio.DBusCallFlags.NONE, 5000, None)
        return reply.unpack()[0]

    def call(self, path, interface, method, args=None):
        return self.bus.call_sync(REMOTE, path, interface, method, args, None, Gio.DBusCallFlags.NONE,
                                  5000, None)

    def ibus(self, *args):
        return subprocess.run(["ibus", *args], env=self.env, capture_output=True, text=True, timeout=WAIT)

    def key(self, name):
        for pressed in (True, False):
            self.call(self.remote, REMOTE + ".Session", "NotifyKeyboardKeycode",
                      GLib.Variant("(ub)", (KEYS[name], pressed)))
        time.sleep(0.025)

    def type(self, text):
        for c in text:
            self.key(c)

    def settings(self, name):
        path = os.path.join(self.env["XDG_CONFIG_HOME"], "kavrin", name + ".json")
        if not os.path.exists(path):
            return {}
        with open(path) as f:
            return json.load(f)["values"]

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(WAIT)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        if self.dbus_pid:
            os.kill(self.dbus_pid, signal.SIGTERM)
        if self.home:
            shutil.rmtree(self.home, ignore_errors=True)


class WaylandLive(unittest.TestCase):
    def test_gtk_on_wayland_word_is_corrected_and_the_language_becomes_russian(self):
        self.check_correction("gtk")

    def test_qt_on_wayland_word_is_corrected_and_the_language_becomes_russian(self):
        self.check_correction("qt")

    def check_correction(self, toolkit):
        session = WaylandSession.started()
        self.addCleanup(session.close)
        env = dict(session.env, GDK_BACKEND="wayland", GTK_IM_MODULE="ibus",
                   QT_QPA_PLATFORM="wayland", QT_IM_MODULE="ibus")
        field = subprocess.Popen(["/usr/bin/python3", FIELD, toolkit], env=env, stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, text=True)

        def close_field():
            try:
                field.stdin.write("quit\n")
                field.stdin.flush()
                field.wait(WAIT)
            except Exception:
                field.kill()
                field.wait()
            field.stdin.close()
            field.stdout.close()
        self.addCleanup(close_field)

        def ask(command):
            field.stdin.write(command + "\n")
            field.stdin.flush()
            return field.stdout.readline().strip()

        self.assertEqual(field.stdout.readline().strip(), "ready")

        # The compositor hands the keyboard to the window once the remote keyboard has
        # pressed something: Shift, which types nothing.
        def focused():
            if ask("focus") == "focus true":
                return True
            session.key("shift")
            return False
        wait_for(focused, "the entry to have the keyboard")

        def text():
            return json.loads(ask("get").split(" ", 1)[1])

        session.type("ghbdtn")
        # Typed in place (the entries can delete before the caret), replaced at the boundary.
        wait_for(lambda: text() == "ghbdtn", "ghbdtn typed in place (the entry holds %r)" % text())
        session.type(" ")
        wait_for(lambda: text() == "привет ", "привет (the entry holds %r)" % text())
        session.type("vbh ")
        wait_for(lambda: text() == "привет мир ", "привет мир (the entry holds %r)" % text())
        wait_for(lambda: session.settings("app.kavrin.shared").get("activeLanguage") == {"text": "ru"},
                 "the active language")


if __name__ == "__main__":
    if not KAVRIN or not COMPONENTS:
        sys.exit("usage: ibus_wayland_test.py KAVRIN COMPONENT_DIR")
    unittest.main(argv=[sys.argv[0], "-v"])
