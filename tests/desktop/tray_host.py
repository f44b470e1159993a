#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A minimal tray host for the live tests and the demo, on the private session bus.

It owns org.kde.StatusNotifierWatcher (with a host registered, so applications show
their StatusNotifierItem) and org.freedesktop.Notifications (recording what would be
shown). Driven over stdin, one command per line, answers one line each:
  items          -> "items [<registered item addresses, comma-separated>]"
  tooltip        -> "tooltip <title>" of the first item's tool tip (a line break as \\n)
  activate       -> asks the first item to Activate(0, 0), prints "ok"
  activate-timed -> the same, prints "ok <monotonic microseconds just before the call>"
  registered     -> "registered <monotonic microseconds when the first item registered>"
  notifications  -> "notifications <bodies, joined by |>"
  property NAME  -> "property <value>" of the first item's property NAME (Title, IconName, Menu)
  menu           -> "menu <labels joined by |>" of the first item's dbusmenu, a checked entry
                    as "[x] label", an unchecked toggle as "[ ] label", a separator as "-"
  click LABEL    -> sends "clicked" to the menu entry LABEL, prints "ok"
  quit
On start it prints "ready".
"""
import sys
import time

from gi.repository import Gio, GLib

WATCHER_XML = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
  </interface>
</node>
"""

NOTIFY_XML = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
  </interface>
</node>
"""

items = []  # (bus name, object path)
registered_at = []  # CLOCK_MONOTONIC microseconds of each registration, as items
notifications = []


def reply(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def on_watcher_call(conn, sender, path, iface, method, params, invocation):
    if method == "RegisterStatusNotifierItem":
        (address,) = params.unpack()
        # An item gives its bus name, or (as some toolkits do) an object path on its
        # own connection.
        if address.startswith("/"):
            entry = (sender, address)
        else:
            entry = (address, "/StatusNotifierItem")
        if entry not in items:
            items.append(entry)
            registered_at.append(time.monotonic_ns() // 1000)
            conn.emit_signal(None, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                             "StatusNotifierItemRegistered",
                             GLib.Variant("(s)", (entry[0] + entry[1],)))
        invocation.return_value(None)
    else:
        invocation.return_value(None)


def on_watcher_get(conn, sender, path, iface, prop):
    if prop == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", [n + p for n, p in items])
    if prop == "IsStatusNotifierHostRegistered":
        return GLib.Variant("b", True)
    if prop == "ProtocolVersion":
        return GLib.Variant("i", 0)
    return None


def on_notify_call(conn, sender, path, iface, method, params, invocation):
    if method == "Notify":
        args = params.unpack()
        notifications.append(args[4])
        invocation.return_value(GLib.Variant("(u)", (len(notifications),)))
    elif method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["body"],)))
    elif method == "GetServerInformation":
        invocation.return_value(GLib.Variant("(ssss)", ("test", "kavrin", "1", "1.2")))
    else:
        invocation.return_value(None)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    watcher = Gio.DBusNodeInfo.new_for_xml(WATCHER_XML).interfaces[0]
    notify = Gio.DBusNodeInfo.new_for_xml(NOTIFY_XML).interfaces[0]
    bus.register_object("/StatusNotifierWatcher", watcher, on_watcher_call, on_watcher_get, None)
    bus.register_object("/org/freedesktop/Notifications", notify, on_notify_call, None, None)
    owned = {"n": 0}

    def acquired(*_):
        owned["n"] += 1
        if owned["n"] == 2:
            reply("ready")

    Gio.bus_own_name_on_connection(bus, "org.kde.StatusNotifierWatcher", 0, acquired, None)
    Gio.bus_own_name_on_connection(bus, "org.freedesktop.Notifications", 0, acquired, None)

    def on_owner_changed(conn, sender, path, iface, signal, params):
        name, old, new = params.unpack()
        if not new:
            gone = [e for e in items if e[0] == name]
            for entry in gone:
                del registered_at[items.index(entry)]
                items.remove(entry)
                conn.emit_signal(None, "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher",
                                 "StatusNotifierItemUnregistered",
                                 GLib.Variant("(s)", (entry[0] + entry[1],)))

    # An item whose application has gone is no longer registered.
    bus.signal_subscribe("org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                         "/org/freedesktop/DBus", None, Gio.DBusSignalFlags.NONE, on_owner_changed)

    def item_property(name):
        if not items:
            return None
        address, path = items[0]
        result = bus.call_sync(address, path, "org.freedesktop.DBus.Properties", "Get",
                               GLib.Variant("(ss)", ("org.kde.StatusNotifierItem", name)),
                               None, 0, 2000, None)
        return result.unpack()[0]

    def menu_entries():
        address, path = items[0]
        menu_path = item_property("Menu")
        bus.call_sync(address, menu_path, "com.canonical.dbusmenu", "AboutToShow",
                      GLib.Variant("(i)", (0,)), None, 0, 2000, None)
        result = bus.call_sync(address, menu_path, "com.canonical.dbusmenu", "GetLayout",
                               GLib.Variant("(iias)", (0, -1, [])), None, 0, 2000, None)
        _, (_, _, children) = result.unpack()
        entries = []
        for child_id, props, _ in children:
            if props.get("type") == "separator":
                entries.append((child_id, "-"))
            elif props.get("toggle-type") == "checkmark":
                mark = "[x] " if props.get("toggle-state") == 1 else "[ ] "
                entries.append((child_id, mark + props.get("label", "")))
            else:
                entries.append((child_id, props.get("label", "")))
        return address, menu_path, entries

    def on_command(source, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        cmd = line.strip()
        try:
            if cmd == "items":
                reply("items [" + ",".join(n + p for n, p in items) + "]")
            elif cmd == "tooltip":
                tip = item_property("ToolTip")
                reply("tooltip " + (tip[2] if tip else "").replace("\n", "\\n"))
            elif cmd == "registered":
                reply("registered %s" % (registered_at[0] if registered_at else ""))
            elif cmd in ("activate", "activate-timed"):
                address, path = items[0]
                started = time.monotonic_ns() // 1000
                bus.call_sync(address, path, "org.kde.StatusNotifierItem", "Activate",
                              GLib.Variant("(ii)", (0, 0)), None, 0, 2000, None)
                reply("ok" if cmd == "activate" else "ok %d" % started)
            elif cmd.startswith("property "):
                reply("property %s" % item_property(cmd[len("property "):]))
            elif cmd == "menu":
                reply("menu " + "|".join(label for _, label in menu_entries()[2]))
            elif cmd.startswith("click "):
                wanted = cmd[len("click "):]
                address, menu_path, entries = menu_entries()
                found = [i for i, label in entries
                         if label == wanted or label[4:] == wanted and label[:1] == "["]
                if not found:
                    reply("error no entry " + wanted)
                else:
                    bus.call_sync(address, menu_path, "com.canonical.dbusmenu", "Event",
                                  GLib.Variant("(isvu)", (found[0], "clicked",
                                                          GLib.Variant("s", ""), 0)),
                                  None, 0, 2000, None)
                    reply("ok")
            elif cmd == "notifications":
                reply("notifications " + "|".join(notifications))
            elif cmd == "quit":
                loop.quit()
                return False
            else:
                reply("error unknown command")
        except Exception as error:  # the test reads the failure instead of a hang
            reply("error %s %s" % (type(error).__name__, str(error).replace("\n", " ")))
        return True

    GLib.io_add_watch(sys.stdin, GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, on_command)
    loop = GLib.MainLoop()
    loop.run()


if __name__ == "__main__":
    main()
