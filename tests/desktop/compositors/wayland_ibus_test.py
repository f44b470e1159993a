#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The IBus engine, and the application itself, under the desktops' own Wayland compositors,
with no X server at all:
GNOME Shell (`gnome-shell --headless --wayland`, which talks to IBus itself: GTK 3 and
GTK 4 through text-input-v3, Qt 5 through QT_IM_MODULE=ibus) and KDE's KWin
(`kwin_wayland --virtual`, through the IBus input modules and through KWin's own
input-method route, ibus-wayland). Each run has a private HOME, XDG folders, session and
system bus; keys come through the compositor's own input path (mutter's remote-desktop
interface, KWin's fake-input protocol), as evdev codes. The application runs there too,
on Qt's Wayland platform: its windows, tray item and conversion service, the typing
monitor off and saying so.

  wayland_ibus_test.py gnome|kwin KAVRIN COMPONENT_DIR [FAKE_INPUT_TOOL]

Exits 77 (skipped) with the reason on standard error when the compositor cannot start.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop_session import SKIP, Skip, wait_for, Processes, private_system_bus  # noqa: E402

from gi.repository import Gio, GLib  # noqa: E402

WHICH = sys.argv[1] if len(sys.argv) > 1 else ""
KAVRIN = sys.argv[2] if len(sys.argv) > 2 else ""
COMPONENTS = sys.argv[3] if len(sys.argv) > 3 else ""
FAKE_INPUT = sys.argv[4] if len(sys.argv) > 4 else ""
FIELDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "wayland_fields.py")
TRAY_HOST = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tray_host.py")
WAIT = 15.0
REMOTE = "org.gnome.Mutter.RemoteDesktop"

# evdev key codes of the US keys the tests type.
KEYS = {"g": 34, "h": 35, "b": 48, "d": 32, "t": 20, "n": 49, "v": 47, " ": 57, "e": 18, "l": 38,
        "o": 24, "w": 17, "r": 19, "k": 37, "shift": 42, "escape": 1}


def read(path):
    with open(path) as f:
        return f.read()


class Session:
    def __init__(self, which, route="modules"):
        self.which = which
        self.route = route
        self.processes = Processes()
        self.home = tempfile.mkdtemp(prefix="kavrin-wl-")
        run = os.path.join(self.home, "runtime")
        os.makedirs(run, mode=0o700)
        # The sanitizer build's options reach the programs under test too.
        keep = ("PATH", "LANG", "LC_ALL", "TMPDIR", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS")
        self.env = {k: v for k, v in os.environ.items() if k in keep}
        self.env.update(
            HOME=self.home,
            XDG_CONFIG_HOME=os.path.join(self.home, "config"),
            XDG_CACHE_HOME=os.path.join(self.home, "cache"),
            XDG_DATA_HOME=os.path.join(self.home, "data"),
            XDG_STATE_HOME=os.path.join(self.home, "state"),
            XDG_RUNTIME_DIR=run,
            XDG_SESSION_TYPE="wayland",
            IBUS_COMPONENT_PATH=COMPONENTS,
            WAYLAND_DISPLAY="kavrin-" + which,
        )
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"):
            os.makedirs(self.env[name], mode=0o700, exist_ok=True)
        # The daemon's components: this build's engine, and the system's settings program
        # (a daemon the desktop starts, with its config, exits without it), nothing else.
        components = os.path.join(self.home, "components")
        os.makedirs(components)
        os.symlink(os.path.join(os.path.abspath(COMPONENTS), "kavrin.xml"), os.path.join(components, "kavrin.xml"))
        for name in ("dconf.xml", "memconf.xml"):
            system = os.path.join("/usr/share/ibus/component", name)
            if os.path.exists(system):
                os.symlink(system, os.path.join(components, name))
        self.env["IBUS_COMPONENT_PATH"] = components
        settings = os.path.join(self.env["XDG_CONFIG_HOME"], "kavrin")
        os.makedirs(settings)
        with open(os.path.join(settings, "app.kavrin.json"), "w") as out:
            json.dump({"format": 1, "values": {"enabled": {"boolean": True},
                                                "nativeLayoutFlowV1": {"boolean": True}}}, out)
        try:
            bus = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                                 env=self.env, capture_output=True, text=True, timeout=WAIT).stdout.split()
            self.env["DBUS_SESSION_BUS_ADDRESS"] = bus[0]
            self.processes.pids.append(int(bus[1]))
            self.bus = Gio.DBusConnection.new_for_address_sync(
                bus[0], Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
                | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
            if which == "gnome":
                self.start_gnome()
            else:
                self.start_kwin()
        except BaseException:
            self.close()
            raise

    # --- GNOME Shell -------------------------------------------------------------------
    def start_gnome(self):
        if not shutil.which("gnome-shell"):
            raise Skip("gnome-shell is not installed")
        private_system_bus(self)
        subprocess.run(["gsettings", "set", "org.gnome.desktop.input-sources", "sources",
                        "[('ibus','kavrin'),('xkb','us')]"], env=self.env, check=True, timeout=WAIT)
        self.log = os.path.join(self.home, "shell.log")
        self.compositor = self.processes.start(
            ["gnome-shell", "--headless", "--wayland", "--no-x11", "--virtual-monitor", "1024x768",
             "--wayland-display", self.env["WAYLAND_DISPLAY"]], self.env, self.log)
        try:
            wait_for(lambda: "GNOME Shell started" in read(self.log) or self.compositor.poll() is not None,
                     "GNOME Shell", WAIT)
        except AssertionError:
            raise Skip("gnome-shell --headless --wayland did not start: " + read(self.log)[-400:])
        if self.compositor.poll() is not None:
            raise Skip("gnome-shell --headless --wayland exited: " + read(self.log)[-400:])
        wait_for(lambda: self.has_name(REMOTE), "the remote-desktop interface")
        self.remote = self.call(REMOTE, "/org/gnome/Mutter/RemoteDesktop", REMOTE, "CreateSession").unpack()[0]
        self.call(REMOTE, self.remote, REMOTE + ".Session", "Start")
        # The Shell opens in the overview.
        self.key("escape")
        try:
            wait_for(lambda: self.ibus("engine").stdout.strip() == "kavrin", "the Shell to select the engine")
        except AssertionError:
            raise AssertionError("the Shell's IBus has no Kavrin engine: %r %r\n%s" % (
                self.ibus("engine").stdout, self.ibus("list-engine").stderr, read(self.log)[-1500:]))

    # --- KWin ----------------------------------------------------------------------------
    def start_kwin(self):
        real = shutil.which("kwin_wayland")
        if not real:
            raise Skip("kwin_wayland is not installed")
        if not FAKE_INPUT or not os.path.exists(FAKE_INPUT):
            raise Skip("the fake-input tool was not built (libwayland-dev, plasma-wayland-protocols)")
        # The installed binary carries a file capability this machine may not grant; a copy
        # without it runs (its name must still end in kwin_wayland).
        copy = os.path.join(self.home, "bin", "kwin_wayland")
        os.makedirs(os.path.dirname(copy))
        shutil.copy(real, copy)
        with open(os.path.join(self.env["XDG_CONFIG_HOME"], "kxkbrc"), "w") as out:
            out.write("[Layout]\nLayoutList=us,ru\nUse=true\n")
        # KWin offers its fake-input protocol only to programs a desktop entry names so.
        tool = os.path.join(self.home, "bin", "kavrin-fake-input")
        shutil.copy(FAKE_INPUT, tool)
        self.fake_input = tool
        applications = os.path.join(self.env["XDG_DATA_HOME"], "applications")
        os.makedirs(applications)
        with open(os.path.join(applications, "kavrin-fake-input.desktop"), "w") as out:
            out.write("[Desktop Entry]\nType=Application\nName=Kavrin fake input\nExec=%s\n"
                      "NoDisplay=true\nX-KDE-Wayland-Interfaces=org_kde_kwin_fake_input\n" % tool)
        # The daemon first, on a socket of its own: KWin's ibus-wayland connects at start.
        self.env["IBUS_ADDRESS"] = "unix:path=" + os.path.join(self.home, "ibus.socket")
        self.processes.start(["ibus-daemon", "--panel=disable", "--emoji-extension=disable",
                              "--config=disable", "--cache=none", "--address=" + self.env["IBUS_ADDRESS"]],
                             self.env, os.path.join(self.home, "daemon.log"))
        wait_for(lambda: self.ibus("list-engine").returncode == 0, "the IBus daemon")
        command = [copy, "--virtual", "--socket", self.env["WAYLAND_DISPLAY"], "--width", "1024",
                   "--height", "768"]
        if self.route == "ibus-wayland":
            if not os.path.exists("/usr/libexec/ibus-wayland"):
                raise Skip("ibus-wayland is not installed")
            command += ["--inputmethod", "/usr/libexec/ibus-wayland"]
        self.log = os.path.join(self.home, "kwin.log")
        env = dict(self.env, QT_QPA_PLATFORM="wayland", KWIN_COMPOSE="Q")
        self.compositor = self.processes.start(command, env, self.log)
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], self.env["WAYLAND_DISPLAY"])
        try:
            wait_for(lambda: os.path.exists(socket) or self.compositor.poll() is not None, "KWin", WAIT)
        except AssertionError:
            raise Skip("kwin_wayland --virtual did not start: " + read(self.log)[-400:])
        if self.compositor.poll() is not None:
            raise Skip("kwin_wayland --virtual exited: " + read(self.log)[-400:])
        wait_for(lambda: self.ibus("list-engine").returncode == 0, "the IBus daemon")
        self.ibus("engine", "kavrin")
        wait_for(lambda: self.ibus("engine").stdout.strip() == "kavrin", "the engine to be selected")
        self.keyboard = subprocess.Popen([tool], env=self.env, stdin=subprocess.PIPE, text=True,
                                         stdout=subprocess.PIPE)
        line = self.keyboard.stdout.readline().strip()
        if line != "ready":
            raise Skip("KWin did not offer its fake-input protocol: " + line)

    # --- both ------------------------------------------------------------------------------
    def has_name(self, name):
        reply = self.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                   "NameHasOwner", GLib.Variant("(s)", (name,)), None,
                                   Gio.DBusCallFlags.NONE, 5000, None)
        return reply.unpack()[0]

    def call(self, name, path, interface, method, args=None):
        return self.bus.call_sync(name, path, interface, method, args, None, Gio.DBusCallFlags.NONE, 5000, None)

    def ibus(self, *args):
        return subprocess.run(["ibus", *args], env=self.env, capture_output=True, text=True, timeout=WAIT)

    def engine_running(self):
        # The engine's process owns its name on the IBus daemon's own bus once it serves.
        address = self.ibus("address").stdout.strip()
        if not address or address == "(null)":
            return False
        out = subprocess.run(["gdbus", "call", "--address", address, "--dest", "org.freedesktop.DBus",
                              "--object-path", "/org/freedesktop/DBus", "--method",
                              "org.freedesktop.DBus.NameHasOwner", "app.kavrin.IBus"],
                             env=self.env, capture_output=True, text=True, timeout=WAIT).stdout
        return "true" in out

    def key(self, name):
        code = KEYS[name]
        if self.which == "gnome":
            for pressed in (True, False):
                self.call(REMOTE, self.remote, REMOTE + ".Session", "NotifyKeyboardKeycode",
                          GLib.Variant("(ub)", (code, pressed)))
        else:
            self.keyboard.stdin.write("%d\n" % code)
            self.keyboard.stdin.flush()
        time.sleep(0.03)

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
        if getattr(self, "keyboard", None):
            self.keyboard.stdin.close()
            self.keyboard.wait(WAIT)
        self.processes.close()
        if not os.environ.get("KAVRIN_KEEP"):
            shutil.rmtree(self.home, ignore_errors=True)


class Fields:
    def __init__(self, session, toolkit):
        env = dict(session.env, GDK_BACKEND="wayland", QT_QPA_PLATFORM="wayland")
        if toolkit == "qt" or session.which == "kwin" and session.route == "modules":
            env.update(QT_IM_MODULE="ibus", GTK_IM_MODULE="ibus")
        self.app = subprocess.Popen(["/usr/bin/python3", FIELDS, toolkit], env=env, stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE, text=True)
        if self.app.stdout.readline().strip() != "ready":
            raise AssertionError(toolkit + " fields did not start")
        # The daemon starts the engine's process when a field first has the focus.

        # The compositor gives the window the keyboard once a key was pressed: Shift types nothing.
        def active():
            if self.ask("active") == "active true":
                return True
            session.key("shift")
            return False
        wait_for(active, "the fields to have the keyboard", WAIT)
        wait_for(session.engine_running, "the engine's process", WAIT)

    def ask(self, command):
        self.app.stdin.write(command + "\n")
        self.app.stdin.flush()
        return self.app.stdout.readline().strip()

    def text(self, name="first"):
        return json.loads(self.ask("get " + name).split(" ", 1)[1])

    def wait_text(self, name, expected):
        try:
            wait_for(lambda: self.text(name) == expected, repr(expected), WAIT)
        except AssertionError:
            raise AssertionError("%s holds %r, not %r" % (name, self.text(name), expected))

    def close(self):
        try:
            self.ask("quit")
            self.app.wait(WAIT)
        except Exception:
            self.app.kill()
            self.app.wait()


class EngineOnTheCompositor(unittest.TestCase):
    """Each test on a compositor of its own: the engine starts in English every time."""
    route = "modules"
    session = None

    @classmethod
    def probe(cls):
        # Whether the compositor starts here at all (Skip says why not).
        Session(WHICH, cls.route).close()

    def setUp(self):
        self.session = Session(WHICH, self.route)
        self.addCleanup(self.session.close)

    def fields(self, toolkit):
        fields = Fields(self.session, toolkit)
        self.addCleanup(fields.close)
        return fields

    def check_correction(self, toolkit):
        s = self.session
        fields = self.fields(toolkit)
        time.sleep(0.3)
        s.type("ghbdtn")
        # Typed in place where the client can delete text before the caret, else preedit.
        time.sleep(0.2)
        self.assertIn(fields.text(), ("ghbdtn", ""))
        s.type(" ")
        fields.wait_text("first", "привет ")
        # The engine types Russian now.
        wait_for(lambda: s.settings("app.kavrin.shared").get("activeLanguage") == {"text": "ru"},
                 "the active language", WAIT)
        s.type("vbh ")
        fields.wait_text("first", "привет мир ")

    def check_typing_while_the_engine_loads(self, toolkit):
        # Keys typed at once while the engine's dictionaries still load (an English one of
        # its own that takes a second or so): every key lands, once, in order, and the
        # word is decided once the dictionary is there.
        s = self.session
        folder = os.path.join(s.env["XDG_DATA_HOME"], "hunspell")
        os.makedirs(folder, exist_ok=True)
        shutil.copy("/usr/share/hunspell/en_US.aff", os.path.join(folder, "en.aff"))
        with open("/usr/share/hunspell/en_US.dic", encoding="utf-8", errors="replace") as f:
            words = f.read().splitlines()[1:]
        filler = ["qz%07dx" % n for n in range(1500000)]
        with open(os.path.join(folder, "en.dic"), "w", encoding="utf-8") as out:
            out.write("%d\n%s\n%s\n" % (len(words) + len(filler), "\n".join(words), "\n".join(filler)))
        fields = self.fields(toolkit)
        s.type("ghbdtn vbh ")
        fields.wait_text("first", "привет мир ")

    def check_focus_change(self, toolkit):
        # "hel", another field, "wo", back, "lo ": nothing lost, nothing doubled.
        s = self.session
        fields = self.fields(toolkit)
        time.sleep(0.3)
        s.type("hel")
        # The keys go through the compositor and the engine while the focus command goes
        # straight to the window: on a slow build a late "l" would follow the focus into
        # the second field. Under GNOME Shell both toolkits show typed text in place, so
        # the focus moves once the field shows the keys.
        if s.which == "gnome":
            fields.wait_text("first", "hel")
        fields.ask("focus second")
        time.sleep(0.3)
        s.type("wo")
        if s.which == "gnome":
            fields.wait_text("second", "wo")
        fields.ask("focus first")
        time.sleep(0.3)
        s.type("lo ")
        fields.wait_text("first", "hello ")
        fields.wait_text("second", "wo")


class Gnome(EngineOnTheCompositor):
    def test_gtk3(self):
        self.check_correction("gtk3")

    def test_gtk4(self):
        self.check_correction("gtk4")

    def test_qt5_with_the_ibus_module(self):
        self.check_correction("qt")

    def test_gtk3_focus_change_mid_word(self):
        self.check_focus_change("gtk3")

    def test_qt5_focus_change_mid_word(self):
        self.check_focus_change("qt")

    def test_gtk3_keys_typed_while_the_engine_loads(self):
        self.check_typing_while_the_engine_loads("gtk3")


class KWinModules(EngineOnTheCompositor):
    def test_gtk3_ibus_module(self):
        self.check_correction("gtk3")

    def test_qt5_ibus_module(self):
        self.check_correction("qt")

    def test_gtk3_focus_change_mid_word(self):
        self.check_focus_change("gtk3")

    def test_qt5_focus_change_mid_word(self):
        self.check_focus_change("qt")


class KWinIbusWayland(EngineOnTheCompositor):
    route = "ibus-wayland"

    def test_gtk3_through_ibus_wayland(self):
        self.check_correction("gtk3")

    def test_qt5_through_ibus_wayland(self):
        self.check_correction("qt")


class ApplicationWithoutX(unittest.TestCase):
    """kavrin with WAYLAND_DISPLAY and no DISPLAY: it starts on Qt's Wayland platform with its
    conversion service and tray item; only the typing monitor is off, and it says so."""
    session = None

    @classmethod
    def probe(cls):
        Session(WHICH).close()

    def setUp(self):
        self.session = Session(WHICH)
        self.addCleanup(self.session.close)

    def tray_host(self):
        host = subprocess.Popen(["/usr/bin/python3", TRAY_HOST], env=self.session.env, stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, text=True)

        def close():
            try:
                host.stdin.write("quit\n")
                host.stdin.flush()
                host.wait(WAIT)
            except Exception:
                host.kill()
                host.wait()
        self.addCleanup(close)
        self.assertEqual(host.stdout.readline().strip(), "ready")

        def ask(command):
            host.stdin.write(command + "\n")
            host.stdin.flush()
            return host.stdout.readline().strip()
        return ask

    def test_starts_with_its_windows_tray_and_conversion_service(self):
        s = self.session
        self.assertNotIn("DISPLAY", s.env)
        ask = self.tray_host()
        # The onboarding is done: the status is the monitor's, not the onboarding's.
        settings = os.path.join(s.env["XDG_CONFIG_HOME"], "kavrin", "app.kavrin.json")
        with open(settings) as f:
            values = json.load(f)
        values["values"]["onboardingComplete"] = {"boolean": True}
        with open(settings, "w") as out:
            json.dump(values, out)
        log = os.path.join(s.home, "kavrin.log")
        # Russian (the program's own texts); the platform is left for kavrin to choose.
        env = dict(s.env, LANG="C.UTF-8", LANGUAGE="", KAVRIN_LOG="default")
        env.pop("LC_ALL", None)
        env.pop("QT_QPA_PLATFORM", None)
        app = s.processes.start([KAVRIN], env, log)
        wait_for(lambda: s.has_name("app.kavrin.Kavrin") or app.poll() is not None, "kavrin's bus name", WAIT)
        self.assertIsNone(app.poll(), "kavrin exited: " + read(log)[-1500:])
        # The conversion service answers.
        reply = s.call("app.kavrin.Kavrin", "/app/kavrin/Kavrin", "app.kavrin.Kavrin", "ConvertLayout",
                       GLib.Variant("(s)", ("ghbdtn vbh",)))
        self.assertEqual(reply.unpack()[0], "привет мир")
        # The tray item is there, and its status says the monitor is off.
        wait_for(lambda: ask("items") != "items", "the tray item", WAIT)
        try:
            wait_for(lambda: "нет дисплея X11" in ask("tooltip"), "the status without X", WAIT)
        except AssertionError:
            raise AssertionError("the tray item says %r\n%s" % (ask("tooltip"), read(log)[-1500:]))
        # The log says it plainly and points to the input method; no Qt platform failed.
        text = read(log)
        self.assertIn("Нет дисплея X11: монитор набора выключен", text)
        self.assertIn("no X display: the typing monitor is off", text)
        self.assertIn("IBus", text)
        self.assertNotIn("qt.qpa.plugin", text)
        # Its first window is a Wayland client of the compositor: its connection to the
        # compositor's socket is open, and the process keeps running.
        time.sleep(0.5)
        self.assertIsNone(app.poll(), "kavrin exited: " + text[-1500:])
        self.assertTrue(self.wayland_client(app.pid), "kavrin has no connection to the compositor")
        # A second start asks the first to reopen and leaves.
        second = subprocess.run([KAVRIN], env=env, capture_output=True, text=True, timeout=WAIT)
        self.assertEqual(second.returncode, 0, second.stderr)
        self.assertIsNone(app.poll())

    def wayland_client(self, pid):
        # One of the process's sockets is the peer of a connection accepted on the
        # compositor's socket (ss prints: netid state recv send path inode peer-path peer-inode).
        path = os.path.join(self.session.env["XDG_RUNTIME_DIR"], self.session.env["WAYLAND_DISPLAY"])
        mine = set()
        for fd in os.listdir("/proc/%d/fd" % pid):
            try:
                target = os.readlink("/proc/%d/fd/%s" % (pid, fd))
            except OSError:
                continue
            if target.startswith("socket:["):
                mine.add(target[len("socket:["):-1])
        out = subprocess.run(["ss", "-x"], capture_output=True, text=True).stdout
        for line in out.splitlines():
            fields = line.split()
            if len(fields) >= 8 and fields[4] == path and fields[7] in mine:
                return True
        return False


if __name__ == "__main__":
    if WHICH not in ("gnome", "kwin") or not KAVRIN or not COMPONENTS:
        sys.exit("usage: wayland_ibus_test.py gnome|kwin KAVRIN COMPONENT_DIR [FAKE_INPUT_TOOL]")
    classes = [Gnome] if WHICH == "gnome" else [KWinModules, KWinIbusWayland]
    classes.append(ApplicationWithoutX)
    suite = unittest.TestSuite()
    skipped = []
    for cls in classes:
        try:
            cls.probe()
        except Skip as reason:
            skipped.append("%s: %s" % (cls.__name__, reason))
            continue
        suite.addTests(unittest.defaultTestLoader.loadTestsFromTestCase(cls))
    for line in skipped:
        print("skipped " + line, file=sys.stderr)
    if suite.countTestCases() == 0:
        sys.exit(SKIP)
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    sys.exit(0 if result.wasSuccessful() else 1)
