#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The typing monitor under the desktops' own X11 window managers: GNOME Shell
(`gnome-shell --x11`) and KDE's KWin (`kwin_x11`), each on the private X server of
tests/desktop/private-desktop.sh, with a private HOME, XDG folders and settings database,
a real GTK 3 field and keys typed through XTest. After "ghbdtn " becomes "привет " the
next keys must type Russian: the desktop, not only Kavrin, must have switched the layout.

  private-desktop.sh run x11_compositor_test.py gnome|kwin KAVRIN EXTENSION_DIR KAVRIN_TYPE [ENABLE_TOOL]

Exits 77 (skipped) with the reason on standard error when the compositor cannot start.
"""
import ctypes
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import SKIP, Skip, wait_for, Processes, private_system_bus  # noqa: E402

WHICH = sys.argv[1] if len(sys.argv) > 1 else ""
KAVRIN = sys.argv[2] if len(sys.argv) > 2 else ""
EXTENSION = sys.argv[3] if len(sys.argv) > 3 else ""
# Types US key codes whatever the layout (xdotool would switch layouts by itself).
TYPE = sys.argv[4] if len(sys.argv) > 4 else ""
ENABLE_EXTENSION = sys.argv[5] if len(sys.argv) > 5 else ""
FIELDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gtk_fields.py")
WAIT = 15.0
UUID = "layouts@kavrin.app"


class XkbStateRec(ctypes.Structure):
    _fields_ = [("group", ctypes.c_ubyte), ("locked_group", ctypes.c_ubyte),
                ("base_group", ctypes.c_ushort), ("latched_group", ctypes.c_ushort),
                ("mods", ctypes.c_ubyte), ("base_mods", ctypes.c_ubyte),
                ("latched_mods", ctypes.c_ubyte), ("locked_mods", ctypes.c_ubyte),
                ("compat_state", ctypes.c_ubyte), ("grab_mods", ctypes.c_ubyte),
                ("compat_grab_mods", ctypes.c_ubyte), ("lookup_mods", ctypes.c_ubyte),
                ("compat_lookup_mods", ctypes.c_ubyte), ("ptr_buttons", ctypes.c_ushort)]


class Xkb:
    """The XKB group as the X server holds it (what the next key types)."""

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XkbGetState.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(XkbStateRec)]
        self.display = self.x.XOpenDisplay(None)

    def group(self):
        state = XkbStateRec()
        self.x.XkbGetState(self.display, 0x0100, ctypes.byref(state))
        return state.group


def read(path):
    with open(path) as f:
        return f.read()


class Desktop:
    def __init__(self, which):
        self.processes = Processes()
        self.home = tempfile.mkdtemp(prefix="kavrin-x11wm-")
        self.env = dict(os.environ)
        self.env.update(
            HOME=self.home,
            # The private desktop's own: its session bus runs the settings service there.
            XDG_CONFIG_HOME=os.environ["XDG_CONFIG_HOME"],
            XDG_CACHE_HOME=os.path.join(self.home, "cache"),
            XDG_DATA_HOME=os.path.join(self.home, "data"),
            XDG_STATE_HOME=os.path.join(self.home, "state"),
            GSETTINGS_BACKEND="dconf",
            NO_AT_BRIDGE="0",
        )
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
            os.makedirs(self.env[name], mode=0o700, exist_ok=True)
        try:
            if which == "gnome":
                self.start_gnome()
            else:
                self.start_kwin()
        except BaseException:
            self.close()
            raise

    def gsettings(self, *args):
        subprocess.run(["gsettings", *args], env=self.env, check=True, timeout=WAIT)

    def start_gnome(self):
        if not shutil.which("gnome-shell"):
            raise Skip("gnome-shell is not installed")
        private_system_bus(self)
        extensions = os.path.join(self.env["XDG_DATA_HOME"], "gnome-shell", "extensions")
        os.makedirs(extensions)
        shutil.copytree(os.path.join(EXTENSION, UUID), os.path.join(extensions, UUID))
        # The Shell rewrites the keymap from its sources: both layouts must be among them.
        self.gsettings("set", "org.gnome.desktop.input-sources", "sources", "[('xkb','us'),('xkb','ru')]")
        self.gsettings("set", "org.gnome.shell", "welcome-dialog-last-shown-version", "'999'")
        self.log = os.path.join(self.home, "shell.log")
        self.shell = self.processes.start(["gnome-shell", "--x11", "--replace"], self.env, self.log)
        try:
            wait_for(lambda: "GNOME Shell started" in read(self.log) or self.shell.poll() is not None,
                     "GNOME Shell", WAIT)
        except AssertionError:
            raise Skip("gnome-shell --x11 did not start: " + read(self.log)[-400:])
        if self.shell.poll() is not None:
            raise Skip("gnome-shell --x11 exited: " + read(self.log)[-400:])
        # It opens in the overview, which holds the keyboard.
        subprocess.run(["xdotool", "key", "Escape"], env=self.env, timeout=WAIT)
        time.sleep(0.5)

    def start_kwin(self):
        if not shutil.which("kwin_x11"):
            raise Skip("kwin_x11 is not installed")
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "kxkbrc"), "w") as out:
            out.write("[Layout]\nLayoutList=us,ru\nUse=true\n")
        self.log = os.path.join(self.home, "kwin.log")
        env = dict(self.env, QT_QPA_PLATFORM="xcb")
        self.shell = self.processes.start(["kwin_x11", "--replace"], env, self.log)

        def managed():
            out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                 capture_output=True, text=True).stdout
            return "window id" in out or self.shell.poll() is not None
        try:
            wait_for(managed, "KWin", WAIT)
        except AssertionError:
            raise Skip("kwin_x11 did not manage the screen: " + read(self.log)[-400:])
        if self.shell.poll() is not None:
            raise Skip("kwin_x11 exited: " + read(self.log)[-400:])
        subprocess.run(["setxkbmap", "-layout", "us,ru"], env=self.env, timeout=WAIT)
        time.sleep(0.5)

    def kavrin(self, *args):
        return subprocess.run([KAVRIN, *args], env=self.env, capture_output=True, text=True, timeout=WAIT)

    def settings(self):
        path = os.path.join(self.env["XDG_CONFIG_HOME"], "kavrin", "app.kavrin.json")
        if not os.path.exists(path):
            return {}
        with open(path) as f:
            return json.load(f)["values"]

    def close(self):
        self.processes.close()
        shutil.rmtree(self.home, ignore_errors=True)


class Fields:
    def __init__(self, env):
        self.app = subprocess.Popen(["/usr/bin/python3", FIELDS], env=env, stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE, text=True)
        line = self.app.stdout.readline().split()
        if len(line) != 2 or line[0] != "ready":
            raise AssertionError("the GTK fields did not start")
        self.window = line[1]
        subprocess.run(["xdotool", "windowactivate", "--sync", self.window], env=env, timeout=WAIT)
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], env=env, timeout=WAIT)

    def command(self, line):
        self.app.stdin.write(line + "\n")
        self.app.stdin.flush()
        return self.app.stdout.readline().strip()

    def text(self, field="entry"):
        return json.loads(self.command("get " + field).split(" ", 2)[2])

    def close(self):
        try:
            self.command("quit")
            self.app.wait(WAIT)
        except Exception:
            self.app.kill()
            self.app.wait()


def keys(env, text):
    subprocess.run([TYPE, "--delay", "40", text], env=env, check=True, timeout=WAIT)


class MonitorUnderTheWindowManager(unittest.TestCase):
    desktop = None

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop(WHICH)

    @classmethod
    def tearDownClass(cls):
        if cls.desktop:
            cls.desktop.close()

    def run_kavrin(self):
        d = self.desktop
        # Counters of its own for each test.
        shutil.rmtree(os.path.join(d.env["XDG_CONFIG_HOME"], "kavrin"), ignore_errors=True)
        log = os.path.join(d.home, "kavrin.log")
        kavrin = d.processes.start([KAVRIN, "--headless", "--enable"], d.env, log)
        self.addCleanup(lambda: d.processes.stop(kavrin))
        try:
            wait_for(lambda: "correcting typing" in read(log), "kavrin --headless to start", WAIT)
        except AssertionError:
            raise AssertionError("kavrin --headless did not start correcting: " + read(log))
        return kavrin

    def check_typing_goes_on_in_russian(self, switch):
        d = self.desktop
        fields = Fields(d.env)
        self.addCleanup(fields.close)
        fields.command("focus entry")
        xkb = Xkb()
        self.run_kavrin()
        diagnose = d.kavrin("--diagnose").stdout
        self.assertIn("layoutSwitch=" + switch, diagnose)
        self.assertTrue(diagnose.startswith("current=en;"), diagnose)
        time.sleep(0.3)
        keys(d.env, "ghbdtn ")
        wait_for(lambda: fields.text() == "привет ", "привет (the entry holds %r)" % fields.text(), WAIT)
        # The desktop keeps the new layout: a while later it is still the Russian group...
        time.sleep(0.3)
        self.assertEqual(xkb.group(), 1)
        # ...and the next keys type Russian themselves (no boundary: nothing is corrected).
        keys(d.env, "vbh")
        wait_for(lambda: fields.text() == "привет мир", "привет мир (the entry holds %r)" % fields.text(), WAIT)
        self.assertTrue(d.kavrin("--diagnose").stdout.startswith("current=ru;"))
        wait_for(lambda: d.settings().get("totalCorrections") == {"integer": 1}, "the correction counted", WAIT)

    @unittest.skipUnless(WHICH == "gnome", "GNOME Shell only")
    def test_gnome_extension_selects_the_layout(self):
        d = self.desktop
        d.gsettings("set", "org.gnome.shell", "enabled-extensions", "['%s']" % UUID)

        def answering():
            return subprocess.run(["gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
                                   "/app/kavrin/Layouts", "--method", "app.kavrin.Layouts.Current"],
                                  env=d.env, capture_output=True, text=True).returncode == 0
        wait_for(answering, "the extension to answer", WAIT)
        self.check_typing_goes_on_in_russian("gnome-extension")

    @unittest.skipUnless(WHICH == "gnome", "GNOME Shell only")
    def test_enabling_the_gnome_extension_on_consent(self):
        # What the onboarding's and the dashboard's button run: the extension, installed but
        # off (and once switched off in the Extensions application), answers afterwards,
        # and the choice is in the Shell's own settings for the next login.
        if not ENABLE_EXTENSION:
            self.skipTest("the enabling tool was not built")
        d = self.desktop
        d.gsettings("set", "org.gnome.shell", "enabled-extensions", "[]")
        d.gsettings("set", "org.gnome.shell", "disabled-extensions", "['%s']" % UUID)

        def answering():
            return subprocess.run(["gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
                                   "/app/kavrin/Layouts", "--method", "app.kavrin.Layouts.Current"],
                                  env=d.env, capture_output=True, text=True).returncode == 0
        wait_for(lambda: not answering(), "the extension to be off", WAIT)
        out = subprocess.run([ENABLE_EXTENSION], env=d.env, capture_output=True, text=True, timeout=WAIT)
        self.assertEqual(out.returncode, 0, out.stdout + out.stderr)
        self.assertIn("shellRunning=1 installed=1 listed=1", out.stdout)
        wait_for(answering, "the extension to answer", WAIT)
        enabled = subprocess.run(["gsettings", "get", "org.gnome.shell", "enabled-extensions"], env=d.env,
                                 capture_output=True, text=True).stdout
        disabled = subprocess.run(["gsettings", "get", "org.gnome.shell", "disabled-extensions"], env=d.env,
                                  capture_output=True, text=True).stdout
        self.assertIn(UUID, enabled)
        self.assertNotIn(UUID, disabled)
        # The dashboard no longer offers it, and says the extension selects the layout.
        self.assertIn("layoutSwitch=gnome-extension", d.kavrin("--diagnose").stdout)

    @unittest.skipUnless(WHICH == "gnome", "GNOME Shell only")
    def test_gnome_without_the_extension_uses_the_switch_shortcut(self):
        d = self.desktop
        d.gsettings("set", "org.gnome.shell", "enabled-extensions", "[]")
        time.sleep(0.5)
        self.check_typing_goes_on_in_russian("gnome-shortcut")

    @unittest.skipUnless(WHICH == "kwin", "KWin only")
    def test_kwin_keeps_the_locked_group(self):
        self.check_typing_goes_on_in_russian("kde" if self.has_kde_keyboard() else "xkb")

    def has_kde_keyboard(self):
        out = subprocess.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                              "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner",
                              "org.kde.keyboard"], env=self.desktop.env, capture_output=True, text=True).stdout
        return "true" in out

    def setUp(self):
        # Every test starts from the English layout, as the desktop selects it.
        d = self.desktop
        if WHICH == "gnome":
            subprocess.run(["gdbus", "call", "--session", "--dest", "org.gnome.Shell", "--object-path",
                            "/app/kavrin/Layouts", "--method", "app.kavrin.Layouts.Activate", "xkb:us"],
                           env=d.env, capture_output=True)
            if Xkb().group() != 0:
                subprocess.run(["xdotool", "key", "super+space"], env=d.env, timeout=WAIT)
                time.sleep(0.3)
        else:
            subprocess.run(["xdotool", "key", "Escape"], env=d.env, timeout=WAIT)
        wait_for(lambda: Xkb().group() == 0, "the English layout", WAIT)


if __name__ == "__main__":
    if WHICH not in ("gnome", "kwin") or not KAVRIN or not TYPE:
        sys.exit("usage: x11_compositor_test.py gnome|kwin KAVRIN EXTENSION_DIR KAVRIN_TYPE [ENABLE_TOOL]")
    try:
        MonitorUnderTheWindowManager.setUpClass()
    except Skip as reason:
        print("skipped: " + str(reason), file=sys.stderr)
        sys.exit(SKIP)
    MonitorUnderTheWindowManager.setUpClass = classmethod(lambda cls: None)
    result = unittest.main(argv=[sys.argv[0], "-v"], exit=False).result
    sys.exit(0 if result.wasSuccessful() else 1)
