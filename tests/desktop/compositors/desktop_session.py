# SPDX-License-Identifier: GPL-3.0-or-later
"""What the compositor tests share: waiting, the processes they start (and the ones those
start, such as the ibus-daemon GNOME Shell runs), and the stand-in login manager on a
private system bus that GNOME Shell needs where no systemd runs."""
import os
import signal
import subprocess
import time

SKIP = 77  # CTest's SKIP_RETURN_CODE for these tests


class Skip(Exception):
    """The compositor cannot run here; the message says why."""


def wait_for(probe, what, timeout=10.0):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("gave up waiting for " + what)
        time.sleep(0.05)


def children(pid):
    out = subprocess.run(["ps", "-o", "pid=", "--ppid", str(pid)], capture_output=True, text=True).stdout
    return [int(p) for p in out.split()]


class Processes:
    """Everything a test started, stopped in reverse order with whatever each started."""

    def __init__(self):
        self.started = []
        self.pids = []  # daemons that fork: known by their id only

    def start(self, command, env, log):
        with open(log, "a") as out:
            process = subprocess.Popen(command, env=env, stdout=out, stderr=subprocess.STDOUT,
                                       stdin=subprocess.DEVNULL)
        self.started.append(process)
        return process

    def stop(self, process):
        if process not in self.started:
            return
        self.started.remove(process)
        spawned = children(process.pid)
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        for pid in spawned:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass

    def close(self):
        for process in reversed(list(self.started)):
            self.stop(process)
        for pid in reversed(self.pids):
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        self.pids = []


def private_system_bus(desktop):
    """A second bus daemon as the system bus, with python3-dbusmock's logind on it."""
    try:
        import dbusmock  # noqa: F401
    except ImportError:
        raise Skip("python3-dbusmock is not installed (GNOME Shell needs a login manager)")
    reply = subprocess.run(["dbus-daemon", "--config-file=/usr/share/dbus-1/session.conf", "--fork",
                            "--print-address=1", "--print-pid=1"], env=desktop.env, capture_output=True,
                           text=True, timeout=10).stdout.split()
    if len(reply) != 2:
        raise Skip("no private system bus could be started")
    desktop.env["DBUS_SYSTEM_BUS_ADDRESS"] = reply[0]
    desktop.processes.pids.append(int(reply[1]))
    log = os.path.join(desktop.home, "logind.log")
    desktop.processes.start(["/usr/bin/python3", "-m", "dbusmock", "--system", "--template", "logind"], desktop.env, log)

    def owned():
        out = subprocess.run(["gdbus", "call", "--system", "--dest", "org.freedesktop.DBus", "--object-path",
                              "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner",
                              "org.freedesktop.login1"], env=desktop.env, capture_output=True, text=True).stdout
        return "true" in out
    wait_for(owned, "the stand-in login manager")
