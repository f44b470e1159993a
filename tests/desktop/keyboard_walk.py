#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A keyboard-only walk through one of Kavrin's windows, read over AT-SPI.

  keyboard_walk.py TITLE [--size WxH] [--open NAME] [--toggle]
  keyboard_walk.py --hidden-focus

Finds Kavrin's showing window TITLE (of that size, when given), presses Tab through it
(xdotool, to the focused window) and after every key reads, afresh, which objects of
Kavrin say they are focused. It prints one line per finding and "done" at the end:

  control ROLE|NAME          every enabled, focusable control the window shows
  reached ROLE|NAME          every control Tab reached
  problem TEXT               focus on nothing, on more than one object, on something
                             not showing or outside the window, on a control of another
                             window; a control Tab never reached; a control without a
                             name; a switch Space does not flip; a disabled control that
                             is reported enabled or takes the focus
With --hidden-focus it only says (as problems) which objects of a window that is not
showing report being focused. With --open NAME it first tabs to the control NAME and presses Space (a dashboard tab),
then walks the page that shows. With --toggle every switch reached is flipped with Space
and back again.
"""
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

CONTROL_ROLES = {
    Atspi.Role.PUSH_BUTTON, Atspi.Role.CHECK_BOX, Atspi.Role.COMBO_BOX, Atspi.Role.TEXT,
    Atspi.Role.ENTRY, Atspi.Role.PAGE_TAB, Atspi.Role.RADIO_BUTTON, Atspi.Role.TOGGLE_BUTTON,
    Atspi.Role.SPIN_BUTTON, Atspi.Role.SLIDER, Atspi.Role.PASSWORD_TEXT, Atspi.Role.LIST_ITEM,
}


def key(name):
    subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)
    time.sleep(0.18)


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and (app.get_name() or "").lower() == "kavrin":
            return app
    return None


def states(obj):
    return obj.get_state_set()


def describe(obj):
    return "%s|%s" % (obj.get_role_name(), obj.get_name() or "")


def descendants(obj, depth=0):
    if depth > 60:
        return
    try:
        count = obj.get_child_count()
    except Exception:
        return
    for i in range(count):
        child = obj.get_child_at_index(i)
        if child is None:
            continue
        yield child
        yield from descendants(child, depth + 1)


def extents(obj):
    e = obj.get_extents(Atspi.CoordType.SCREEN)
    return (e.x, e.y, e.width, e.height)


def frames(app):
    return [app.get_child_at_index(i) for i in range(app.get_child_count())]


def fresh():
    app = application()
    if app is not None:
        app.clear_cache()
    return app


def find_window(title, size, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        app = fresh()
        if app is not None:
            for frame in frames(app):
                if frame is None or frame.get_name() != title:
                    continue
                if not states(frame).contains(Atspi.StateType.SHOWING):
                    continue
                if size and extents(frame)[2:] != size:
                    continue
                return frame
        time.sleep(0.2)
    return None


def focused_objects(app):
    found = []
    for frame in frames(app):
        if frame is None:
            continue
        for obj in descendants(frame):
            if states(obj).contains(Atspi.StateType.FOCUSED):
                found.append((frame, obj))
    return found


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return w > 0 and h > 0 and x >= ox - 1 and y >= oy - 1 and x + w <= ox + ow + 1 and y + h <= oy + oh + 1


def same(a, b):
    return a.path == b.path


def hidden_focus():
    app = fresh()
    for frame, obj in focused_objects(app) if app is not None else []:
        if not states(frame).contains(Atspi.StateType.SHOWING):
            print("problem %s of the hidden window %r is focused" % (describe(obj), frame.get_name()),
                  flush=True)
    print("done", flush=True)


def main():
    args = sys.argv[1:]
    if args == ["--hidden-focus"]:
        hidden_focus()
        return
    title = args.pop(0)
    size = None
    open_name = None
    toggle = False
    while args:
        option = args.pop(0)
        if option == "--size":
            w, h = args.pop(0).split("x")
            size = (int(w), int(h))
        elif option == "--open":
            open_name = args.pop(0)
        elif option == "--toggle":
            toggle = True
    problems = []
    window = find_window(title, size)
    if window is None:
        print("problem no showing window %r" % title, flush=True)
        print("done", flush=True)
        return

    def focus_now():
        app = fresh()
        found = focused_objects(app)
        if len(found) != 1:
            problems.append("focus on %d objects after a key: %s" % (
                len(found), ", ".join(describe(o) + " in " + (f.get_name() or "") for f, o in found)))
        for frame, obj in found:
            s = states(obj)
            if not same(frame, window):
                problems.append("%s of the window %r is focused" % (describe(obj), frame.get_name()))
            elif not s.contains(Atspi.StateType.SHOWING) or not s.contains(Atspi.StateType.VISIBLE):
                problems.append("focus on %s, which is not showing" % describe(obj))
            elif not inside(extents(obj), extents(frame)):
                problems.append("focus on %s outside the window %s of %s" % (
                    describe(obj), extents(obj), extents(frame)))
        return [obj for frame, obj in found if same(frame, window)]

    if open_name:
        for _ in range(60):
            key("Tab")
            now = focus_now()
            if now and now[0].get_name() == open_name:
                key("space")
                time.sleep(0.3)
                break
        else:
            problems.append("no control %r to open" % open_name)
        problems.clear()  # only the walk of the opened page counts

    window = find_window(title, size) or window
    app = fresh()
    controls = []
    for obj in descendants(window):
        s = states(obj)
        if obj.get_role() not in CONTROL_ROLES or not s.contains(Atspi.StateType.SHOWING):
            continue
        enabled = s.contains(Atspi.StateType.ENABLED) and s.contains(Atspi.StateType.SENSITIVE)
        if not enabled:
            if s.contains(Atspi.StateType.FOCUSABLE):
                problems.append("disabled %s is reported focusable" % describe(obj))
            print("disabled " + describe(obj), flush=True)
            continue
        if not s.contains(Atspi.StateType.FOCUSABLE):
            continue
        controls.append(obj)
        if not obj.get_name():
            problems.append("a %s without a name" % obj.get_role_name())
        print("control " + describe(obj), flush=True)

    # Tab until the focus comes back to the first control it reached: one whole round,
    # the controls below the fold included.
    reached = []
    for _ in range(120):
        key("Tab")
        now = focus_now()
        if reached and now and same(now[0], reached[0]):
            break
        for obj in now:
            if not any(same(obj, r) for r in reached):
                reached.append(obj)
                print("reached " + describe(obj), flush=True)
                if toggle and obj.get_role() == Atspi.Role.CHECK_BOX:
                    before = states(obj).contains(Atspi.StateType.CHECKED)
                    key("space")
                    fresh()
                    after = states(obj).contains(Atspi.StateType.CHECKED)
                    key("space")
                    fresh()
                    back = states(obj).contains(Atspi.StateType.CHECKED)
                    if after == before or back != before:
                        problems.append("Space does not flip %s (%s, %s, %s)" % (describe(obj), before, after, back))
            disabled = not states(obj).contains(Atspi.StateType.SENSITIVE)
            if disabled:
                problems.append("disabled %s takes the focus" % describe(obj))
    else:
        problems.append("Tab never comes back to the first control")
    for obj in controls:
        if not any(same(obj, r) for r in reached):
            problems.append("Tab never reaches %s" % describe(obj))
    for problem in problems:
        print("problem " + problem, flush=True)
    print("done", flush=True)


if __name__ == "__main__":
    main()
