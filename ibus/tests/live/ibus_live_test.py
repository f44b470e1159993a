#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The IBus engine live: a private X session (tests/desktop/private-desktop.sh) with its
own ibus-daemon, whose only component is the engine of this build, real GTK 3 and Qt 5
fields using the IBus input module, and keys typed through XTest (xdotool, with the US
layout active: the engine reads key positions, never the desktop's layout).

Run inside the private desktop:  private-desktop.sh run ibus_live_test.py KAVRIN COMPONENT_DIR
Every file lives in a private folder: the daemon's socket, the settings, the caches.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

KAVRIN = sys.argv[1] if len(sys.argv) > 1 else ""
COMPONENTS = sys.argv[2] if len(sys.argv) > 2 else ""
FIELDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tests", "desktop")
WAIT = 10.0  # the longest any step may take before the test gives up


def wait_for(probe, what):
    deadline = time.monotonic() + WAIT
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("gave up waiting for " + what)
        time.sleep(0.05)


class Session:
    """ibus-daemon on a private socket, with private XDG folders and settings."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="kavrin-ibus-")
        self.env = dict(os.environ)
        for name in ("HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"):
            self.env.pop(name, None)
        self.env.update(
            HOME=self.home,
            XDG_CONFIG_HOME=os.path.join(self.home, "config"),
            XDG_CACHE_HOME=os.path.join(self.home, "cache"),
            XDG_DATA_HOME=os.path.join(self.home, "data"),
            XDG_STATE_HOME=os.path.join(self.home, "state"),
            IBUS_COMPONENT_PATH=COMPONENTS,
            IBUS_ADDRESS="unix:path=" + os.path.join(self.home, "ibus.socket"),
        )
        self.settings_dir = os.path.join(self.env["XDG_CONFIG_HOME"], "kavrin")
        os.makedirs(self.settings_dir)
        self.write_settings({"enabled": {"boolean": True}, "nativeLayoutFlowV1": {"boolean": True}})
        with open(os.path.join(self.home, "daemon.log"), "w") as log:
            self.daemon = subprocess.Popen(
                ["ibus-daemon", "--panel=disable", "--emoji-extension=disable", "--config=disable",
                 "--cache=none", "--address=" + self.env["IBUS_ADDRESS"]],
                env=self.env, stdout=subprocess.DEVNULL, stderr=log)
        try:
            wait_for(lambda: self.ibus("list-engine").returncode == 0, "the IBus daemon")
            self.ibus("engine", "kavrin")
            wait_for(lambda: self.ibus("engine").stdout.strip() == "kavrin", "the engine to be selected")
        except BaseException:
            self.close()
            raise

    def ibus(self, *args):
        return subprocess.run(["ibus", *args], env=self.env, capture_output=True, text=True, timeout=WAIT)

    def write_settings(self, values):
        with open(os.path.join(self.settings_dir, "app.kavrin.json"), "w") as out:
            json.dump({"format": 1, "values": values}, out)

    def settings(self, name="app.kavrin"):
        path = os.path.join(self.settings_dir, name + ".json")
        if not os.path.exists(path):
            return {}
        with open(path) as f:
            return json.load(f)["values"]

    def close(self):
        self.daemon.terminate()
        try:
            self.daemon.wait(WAIT)
        except subprocess.TimeoutExpired:
            self.daemon.kill()
            self.daemon.wait()
        shutil.rmtree(self.home, ignore_errors=True)


class Fields:
    """tests/desktop/gtk_fields.py or qt_fields.py with the IBus input module."""

    def __init__(self, session, toolkit):
        env = dict(session.env, GTK_IM_MODULE="ibus", QT_IM_MODULE="ibus", XMODIFIERS="@im=ibus")
        script = os.path.join(FIELDS, toolkit + "_fields.py")
        self.app = subprocess.Popen(["/usr/bin/python3", script], env=env, stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE, text=True)
        line = self.app.stdout.readline().split()
        if len(line) != 2 or line[0] != "ready":
            raise AssertionError(toolkit + " fields did not start")
        self.window = line[1]
        subprocess.run(["xdotool", "windowfocus", "--sync", self.window], check=True, timeout=WAIT)

    def command(self, line):
        self.app.stdin.write(line + "\n")
        self.app.stdin.flush()
        return self.app.stdout.readline().strip()

    def text(self, field):
        reply = self.command("get " + field)
        return json.loads(reply.split(" ", 2)[2])

    def focus(self, field):
        self.command("focus " + field)

    def wait_text(self, field, expected):
        try:
            wait_for(lambda: self.text(field) == expected, repr(expected))
        except AssertionError:
            raise AssertionError("%s holds %r, not %r" % (field, self.text(field), expected))

    def close(self):
        try:
            self.command("quit")
            self.app.wait(WAIT)
        except Exception:
            self.app.kill()
            self.app.wait()
        self.app.stdin.close()
        self.app.stdout.close()


def keys(*names):
    # XTest key events with the US group active; a short gap as a person types.
    subprocess.run(["xdotool", "key", "--delay", "25", *names], check=True, timeout=WAIT)


def word(text):
    return [{" ": "space"}.get(c, c) for c in text]


class EngineLive(unittest.TestCase):
    def setUp(self):
        self.session = Session()
        self.addCleanup(self.session.close)

    def fields(self, toolkit):
        fields = Fields(self.session, toolkit)
        self.addCleanup(fields.close)
        return fields

    def check_correction(self, toolkit):
        fields = self.fields(toolkit)
        fields.focus("entry")
        # The field's own focus-in reaches the engine before the first key.
        time.sleep(0.3)
        keys(*word("ghbdtn"))
        # The fields can delete before the caret: the keys are typed in place at once.
        fields.wait_text("entry", "ghbdtn")
        keys("space")
        fields.wait_text("entry", "привет ")
        # The engine types Russian now: the same keys give Russian letters.
        keys(*word("vbh "))
        fields.wait_text("entry", "привет мир ")
        wait_for(lambda: self.session.settings("app.kavrin.shared").get("activeLanguage") == {"text": "ru"},
                 "the active language in the shared settings")
        wait_for(lambda: self.session.settings().get("totalCorrections") == {"integer": 1},
                 "the correction in the counters")

    def test_gtk_word_is_corrected_and_the_language_becomes_russian(self):
        self.check_correction("gtk")

    def test_qt_word_is_corrected_and_the_language_becomes_russian(self):
        self.check_correction("qt")

    def check_words_before(self, toolkit):
        fields = self.fields(toolkit)
        fields.focus("entry")
        time.sleep(0.3)
        keys(*word("b z "))
        fields.wait_text("entry", "b z ")
        # The client reports the text before the caret; then the word that is corrected
        # takes the two short words before it along ("b z" is "и я").
        time.sleep(0.3)
        keys(*word("ghbdtn "))
        fields.wait_text("entry", "и я привет ")

    def test_gtk_short_words_before_a_corrected_word_change_with_it(self):
        self.check_words_before("gtk")

    def test_qt_short_words_before_a_corrected_word_change_with_it(self):
        self.check_words_before("qt")

    def test_gtk_password_field_is_left_alone(self):
        fields = self.fields("gtk")
        fields.focus("password")
        time.sleep(0.3)
        keys(*word("ghbdtn "))
        fields.wait_text("password", "ghbdtn ")
        self.assertNotIn("totalCorrections", self.session.settings())

    def test_gtk_focus_change_mid_word_keeps_what_was_typed(self):
        fields = self.fields("gtk")
        fields.focus("entry")
        time.sleep(0.3)
        keys(*word("ghb"))
        fields.focus("area")
        fields.wait_text("entry", "ghb")
        time.sleep(0.3)
        keys(*word("rfr "))
        fields.wait_text("area", "как ")

    def test_gtk_backspace_inside_a_word(self):
        fields = self.fields("gtk")
        fields.focus("entry")
        time.sleep(0.3)
        keys(*word("ghbdtnn"), "BackSpace", "space")
        fields.wait_text("entry", "привет ")

    def test_gtk_switched_off_types_without_correcting(self):
        self.session.write_settings({"enabled": {"boolean": False}, "nativeLayoutFlowV1": {"boolean": True}})
        fields = self.fields("gtk")
        fields.focus("entry")
        time.sleep(0.3)
        keys(*word("ghbdtn "))
        fields.wait_text("entry", "ghbdtn ")

    def test_gtk_excluded_application_types_without_correcting(self):
        # IBus names the client by its program: "gtk3-im:gtk_fields.py".
        self.session.write_settings({"enabled": {"boolean": True}, "nativeLayoutFlowV1": {"boolean": True},
                                     "excludedAppIDs": {"textArray": ["gtk_fields.py"]}})
        fields = self.fields("gtk")
        fields.focus("entry")
        time.sleep(0.3)
        keys(*word("ghbdtn "))
        fields.wait_text("entry", "ghbdtn ")

    def slow_english_dictionary(self):
        # An English dictionary of its own that takes the engine a second or more to load:
        # the system's words and a great many more (an exact "en" comes before en_US).
        folder = os.path.join(self.session.env["XDG_DATA_HOME"], "hunspell")
        os.makedirs(folder)
        shutil.copy("/usr/share/hunspell/en_US.aff", os.path.join(folder, "en.aff"))
        with open("/usr/share/hunspell/en_US.dic", encoding="utf-8", errors="replace") as f:
            words = f.read().splitlines()[1:]
        filler = ["qz%07dx" % n for n in range(1500000)]
        with open(os.path.join(folder, "en.dic"), "w", encoding="utf-8") as out:
            out.write("%d\n" % (len(words) + len(filler)))
            out.write("\n".join(words))
            out.write("\n")
            out.write("\n".join(filler))
            out.write("\n")

    def engine_running(self):
        out = subprocess.run(["gdbus", "call", "--address", self.session.env["IBUS_ADDRESS"], "--dest",
                              "org.freedesktop.DBus", "--object-path", "/org/freedesktop/DBus", "--method",
                              "org.freedesktop.DBus.NameHasOwner", "app.kavrin.IBus"],
                             env=self.session.env, capture_output=True, text=True, timeout=WAIT).stdout
        return "true" in out

    def check_typing_while_the_engine_loads(self, toolkit):
        # Words typed at once while the engine's dictionaries still load: every key lands,
        # in order, once, and the words are decided once they are there.
        self.slow_english_dictionary()
        fields = self.fields(toolkit)
        fields.focus("entry")
        wait_for(self.engine_running, "the engine's process")
        started = time.monotonic()
        keys(*word("ghbdtn vbh "))
        typed = time.monotonic() - started
        fields.wait_text("entry", "привет мир ")
        # One correction: the second word was typed in Russian already.
        wait_for(lambda: self.session.settings().get("totalCorrections") == {"integer": 1},
                 "the correction in the counters")
        self.assertLess(typed, 3.0)

    def test_gtk_keys_typed_while_the_engine_loads_are_not_lost(self):
        self.check_typing_while_the_engine_loads("gtk")

    def test_qt_keys_typed_while_the_engine_loads_are_not_lost(self):
        self.check_typing_while_the_engine_loads("qt")

    def check_typing_while_the_engine_starts(self, toolkit):
        # Words typed the moment the field first has the focus: the daemon starts the
        # engine's process for the first key and holds the keys until it is there. Every
        # key lands once and in order (were one passed on before the engine came, the word
        # it saw only part of would stay as typed: never a mix).
        fields = self.fields(toolkit)
        fields.focus("entry")
        keys(*word("ghbdtn vbh "))
        wait_for(self.engine_running, "the engine's process")
        try:
            wait_for(lambda: fields.text("entry") == "привет мир ", "the words")
        except AssertionError:
            self.assertIn(fields.text("entry"), ("ghbdtn мир ", "ghbdtn vbh "))

    def test_gtk_keys_typed_while_the_engine_starts_are_not_lost(self):
        self.check_typing_while_the_engine_starts("gtk")

    def test_qt_keys_typed_while_the_engine_starts_are_not_lost(self):
        self.check_typing_while_the_engine_starts("qt")

    def test_diagnose_reports_the_engine(self):
        out = subprocess.run([KAVRIN, "--diagnose"], env=self.session.env, capture_output=True,
                             text=True, timeout=WAIT).stdout.splitlines()
        self.assertEqual(len(out), 5)
        self.assertIn("kavrinInstalled=true; kavrinSelected=true", out[0])
        self.assertEqual(out[3:], ["layoutSwitch=xkb", "session=x11"])
        self.assertTrue(out[0].startswith("current=unknown;"))


if __name__ == "__main__":
    if not KAVRIN or not COMPONENTS:
        sys.exit("usage: ibus_live_test.py KAVRIN COMPONENT_DIR")
    # Test names after the two arguments pick the tests to run.
    unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:])
