#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""kavrin-ibus-bench: Space -> committed text through IBus, for the Kavrin engine and the
stock xkb engine (ibus-engine-simple, "xkb:us::eng") in the same run, on a private X
session with its own ibus-daemon and a GTK 3 entry using the IBus input module.

Timed inside the client: from the Space key press reaching the entry (before the input
module sees it; the module's key snooper is off) to the committed text landing in the
entry. With Kavrin every word is
corrected ("ghbdtn" -> "привет ", then the keys of "hello" typed in Russian -> "hello ");
with the xkb engine the Space itself is what lands. Prints p50, p95 and max.

Run inside the private desktop:
    tests/desktop/private-desktop.sh run /usr/bin/python3 bench/ibus_commit_bench.py \\
        build/dev/app/kavrin build/dev/ibus/test-component [WORDS]
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

KAVRIN_COMPONENTS = sys.argv[2] if len(sys.argv) > 2 else ""
WORDS = int(sys.argv[3]) if len(sys.argv) > 3 else 60
STOCK = "/usr/share/ibus/component/simple.xml"

CLIENT = r'''
import sys, time, gi
gi.require_version("Gtk", "3.0")
from gi.repository import Gtk, GLib
window = Gtk.Window(title="ibus bench")
entry = Gtk.Entry()
window.add(entry)
pressed = []
def on_press(widget, event):
    # The first sight of the key only: a key the engine does not take comes back to the
    # entry from the input module after the daemon's answer.
    if event.keyval == 0x20 and not pressed:
        pressed.append(time.monotonic())
    return False
def on_inserted(buffer, position, chars, count):
    if "KAVRIN_BENCH_VERBOSE" in __import__("os").environ:
        print("inserted %r" % chars, file=sys.stderr, flush=True)
    if chars.endswith(" ") and pressed:
        print("commit %.3f" % ((time.monotonic() - pressed.pop(0)) * 1000.0), flush=True)
entry.connect("key-press-event", on_press)
entry.get_buffer().connect("inserted-text", on_inserted)
def on_command(source, condition):
    line = sys.stdin.readline().strip()
    if line == "clear":
        entry.set_text("")
        print("ok", flush=True)
    elif line == "quit" or not line:
        Gtk.main_quit()
        return False
    return True
GLib.io_add_watch(sys.stdin, GLib.IO_IN, on_command)
window.connect("destroy", Gtk.main_quit)
window.show_all()
def announce():
    print("ready %d" % window.get_window().get_xid(), flush=True)
    return False
GLib.idle_add(announce)
Gtk.main()
'''


def wait_for(probe, what, timeout=20.0):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise SystemExit("gave up waiting for " + what)
        time.sleep(0.05)


def summary(values):
    if not values:
        return "no samples"
    values = sorted(values)
    at = lambda q: values[min(len(values) - 1, int(q * (len(values) - 1) + 0.5))]
    return "p50 %6.3f ms  p95 %6.3f ms  max %6.3f ms  (%d)" % (at(0.5), at(0.95), values[-1], len(values))


def engine_resident_kb(home):
    """The resident memory of this session's Kavrin engine (the process started with --ibus)."""
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as f:
                argv = f.read().split(b"\0")
            if b"--ibus" not in argv:
                continue
            with open("/proc/%s/environ" % pid, "rb") as f:
                if ("HOME=" + home).encode() not in f.read().split(b"\0"):
                    continue
            parts = {}
            name = None
            with open("/proc/%s/smaps" % pid) as f:
                for line in f:
                    fields = line.split()
                    if fields and "-" in fields[0] and len(fields) >= 5:
                        name = os.path.basename(fields[5]) if len(fields) > 5 else "[anonymous]"
                    elif fields and fields[0] == "Rss:":
                        parts[name] = parts.get(name, 0) + int(fields[1])
            total = sum(parts.values())
            top = sorted(parts.items(), key=lambda item: -item[1])[:8]
            print("engine resident by mapping (KB): " + ", ".join("%s %d" % item for item in top))
            return total
        except OSError:
            continue
    return None


def main():
    home = tempfile.mkdtemp(prefix="kavrin-ibus-bench-")
    components = os.path.join(home, "components")
    os.makedirs(components)
    shutil.copy(os.path.join(KAVRIN_COMPONENTS, "kavrin.xml"), components)
    shutil.copy(STOCK, components)
    env = dict(os.environ)
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
               XDG_CACHE_HOME=os.path.join(home, "cache"), XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_STATE_HOME=os.path.join(home, "state"), IBUS_COMPONENT_PATH=components,
               IBUS_ADDRESS="unix:path=" + os.path.join(home, "ibus.socket"))
    settings = os.path.join(env["XDG_CONFIG_HOME"], "kavrin")
    os.makedirs(settings)
    with open(os.path.join(settings, "app.kavrin.json"), "w") as out:
        out.write('{"format": 1, "values": {"enabled": {"boolean": true}, '
                  '"nativeLayoutFlowV1": {"boolean": true}}}')
    daemon = subprocess.Popen(["ibus-daemon", "--panel=disable", "--emoji-extension=disable",
                               "--config=disable", "--cache=none", "--address=" + env["IBUS_ADDRESS"]],
                              env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ibus = lambda *args: subprocess.run(["ibus", *args], env=env, capture_output=True, text=True)
    client = None
    try:
        wait_for(lambda: ibus("list-engine").returncode == 0, "the IBus daemon")
        # Without the input module's key snooper, every key reaches the entry's own
        # handler first, where the time is taken, for both engines alike.
        client_env = dict(env, GTK_IM_MODULE="ibus", XMODIFIERS="@im=ibus", IBUS_DISABLE_SNOOPER="1")
        client = subprocess.Popen(["/usr/bin/python3", "-c", CLIENT], env=client_env,
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        line = client.stdout.readline().split()
        if len(line) != 2 or line[0] != "ready":
            raise SystemExit("the GTK client did not start")
        subprocess.run(["xdotool", "windowfocus", "--sync", line[1]], check=True)
        time.sleep(0.5)
        results = {}
        # Alternated, so that both meet the same machine load.
        rounds = 3
        samples = {"kavrin": [], "xkb:us::eng": []}
        for _ in range(rounds):
            for engine in ("xkb:us::eng", "kavrin"):
                ibus("engine", engine)
                wait_for(lambda: ibus("engine").stdout.strip() == engine, "engine " + engine)
                time.sleep(0.3)
                for i in range(WORDS // rounds):
                    if i % 10 == 0:
                        client.stdin.write("clear\n")
                        client.stdin.flush()
                        while client.stdout.readline().strip() != "ok":
                            pass
                    keys = "g h b d t n" if i % 2 == 0 else "h e l l o"
                    subprocess.run(["xdotool", "key", "--delay", "25", *keys.split(), "space"], check=True)
                    deadline = time.monotonic() + 2.0
                    got = None
                    import select
                    while got is None and time.monotonic() < deadline:
                        ready, _, _ = select.select([client.stdout], [], [], 0.1)
                        if ready:
                            reply = client.stdout.readline().split()
                            if len(reply) == 2 and reply[0] == "commit":
                                got = float(reply[1])
                    if got is not None:
                        samples[engine].append(got)
                    time.sleep(0.05)
        print("IBus Space -> committed text in a GTK 3 entry (same run, alternated)")
        for engine in ("kavrin", "xkb:us::eng"):
            print("%-12s %s" % (engine, summary(samples[engine])))
        resident = engine_resident_kb(home)
        if resident:
            print("Kavrin engine resident after %d words: %.1f MB" % (len(samples["kavrin"]), resident / 1024.0))
    finally:
        if client:
            try:
                client.stdin.write("quit\n")
                client.stdin.flush()
                client.wait(5)
            except Exception:
                client.kill()
        daemon.terminate()
        try:
            daemon.wait(5)
        except subprocess.TimeoutExpired:
            daemon.kill()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    main()
