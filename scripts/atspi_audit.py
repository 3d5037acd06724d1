#!/usr/bin/python3
"""What a screen reader finds in the desktop program, read over AT-SPI.

Run by scripts/accessibility.sh inside a session bus on a virtual display.
Starts a virtual mouse (a receiver with its mouse linked) and the desktop
program against it, opens the model's pages, the settings page and the DPI
colour dialog, and counts on each the showing, focusable objects, those
without a name and those with a generic role. Then it moves over the report
rates with Left, Left, Space and prints the focus and selection events the
program sent. Exits 1 when a count of unnamed objects is not zero.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

GENERIC_ROLES = {"filler", "panel", "unknown", "redundant object", "invalid"}


def pump(seconds):
    """Lets the bus deliver what is queued (events, caches) for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def states(obj):
    return obj.get_state_set()


def has(obj, state):
    return states(obj).contains(state)


def walk(obj, depth=0):
    """Every object under obj, obj included (a bounded depth guards against cycles)."""
    yield obj
    if depth > 40:
        return
    for index in range(obj.get_child_count()):
        child = obj.get_child_at_index(index)
        if child is not None:
            yield from walk(child, depth + 1)


def find_app(name, timeout):
    desktop = Atspi.get_desktop(0)
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for index in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(index)
            if app is not None and app.get_name() == name:
                return app
        pump(0.2)
    return None


def find(app, wanted, timeout=5.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        for obj in walk(app):
            try:
                if wanted(obj):
                    return obj
            except GLib.Error:
                continue
        pump(0.2)
    return None


def showing_focusable(app):
    """The focusable objects on screen: showing, as every object above them is
    (the items of a chooser's closed list say they are showing; their list does not)."""
    found = []

    def visit(obj, depth):
        try:
            if depth > 40 or (obj is not app and not has(obj, Atspi.StateType.SHOWING)):
                return
            if obj is not app and has(obj, Atspi.StateType.FOCUSABLE):
                found.append(obj)
            for index in range(obj.get_child_count()):
                child = obj.get_child_at_index(index)
                if child is not None:
                    visit(child, depth + 1)
        except GLib.Error:
            return

    visit(app, 0)
    return found


def describe(obj):
    try:
        extents = obj.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
        where = f"{extents.x},{extents.y} {extents.width}x{extents.height}"
    except (GLib.Error, AttributeError):
        where = "?"
    return f"{obj.get_role_name()} '{obj.get_name()}' at {where}"


def count(app, label, rows, verbose):
    pump(0.5)
    objects = showing_focusable(app)
    unnamed = [obj for obj in objects if not obj.get_name().strip()]
    generic = [obj for obj in objects if obj.get_role_name() in GENERIC_ROLES]
    rows.append((label, len(objects), len(unnamed), len(generic)))
    if verbose:
        roles = {}
        for obj in objects:
            roles[obj.get_role_name()] = roles.get(obj.get_role_name(), 0) + 1
        print(f"  {label}: roles {roles}")
        for obj in unnamed:
            print(f"  {label}: no name: {describe(obj)}")
        for obj in generic:
            print(f"  {label}: generic role: {describe(obj)}")


def key(keysym):
    Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)
    pump(0.4)


def press(obj):
    action = obj.get_action_iface()
    for index in range(action.get_n_actions()):
        if action.get_action_name(index) in ("press", "click", "Press", "SetFocus", "activate"):
            action.do_action(index)
            pump(0.6)
            return
    action.do_action(0)
    pump(0.6)


def focus(obj):
    obj.get_component_iface().grab_focus()
    pump(0.4)


def role_is(obj, role):
    return obj.get_role_name() == role


def main_window(app):
    return find(app, lambda obj: role_is(obj, "frame") or role_is(obj, "window"))


def system_button(app, name, place_from_right):
    """A title-bar button: by its name, else (a program without names) by its place."""
    named = find(app, lambda obj: role_is(obj, "push button") and obj.get_name() == name, timeout=1.0)
    if named is not None:
        return named
    frame = main_window(app).get_component_iface().get_extents(Atspi.CoordType.SCREEN)
    top = []
    for obj in showing_focusable(app):
        if not role_is(obj, "push button"):
            continue
        extents = obj.get_component_iface().get_extents(Atspi.CoordType.SCREEN)
        if extents.y - frame.y < 64 and extents.width < 64:
            top.append((extents.x, obj))
    top.sort(key=lambda pair: pair[0])
    return top[-place_from_right][1] if len(top) >= place_from_right else None


def open_model(app):
    """Opens the device pages from the connected model's card on the home page."""
    tabs = find(app, lambda obj: role_is(obj, "page tab") and has(obj, Atspi.StateType.SHOWING), timeout=1.0)
    if tabs is not None:
        return True
    card = None
    for obj in showing_focusable(app):
        texts = [obj.get_child_at_index(i) for i in range(obj.get_child_count())]
        names = " ".join(t.get_name() for t in texts if t is not None)
        if "●" in names or "connected" in obj.get_name().lower() and "not" not in obj.get_name().lower():
            card = obj
            break
    if card is None:
        return False
    focus(card)
    key(0xFF0D)  # Return
    return find(app, lambda obj: role_is(obj, "page tab") and has(obj, Atspi.StateType.SHOWING), 10) is not None


def tab(app, name):
    target = find(app, lambda obj: role_is(obj, "page tab") and obj.get_name() == name)
    if target is None:
        raise RuntimeError(f"no tab {name}")
    press(target)
    pump(0.8)


class Recorder:
    """Focus and selection events of the program while keys are pressed."""

    KINDS = ("focus:", "object:state-changed:focused", "object:state-changed:selected",
             "object:state-changed:checked", "object:selection-changed", "object:property-change:accessible-value")

    def __init__(self):
        self.events = []
        self.listener = Atspi.EventListener.new(self.heard)
        for kind in self.KINDS:
            self.listener.register(kind)

    def heard(self, event):
        if event.type.startswith("object:state-changed") and not event.detail1:
            return
        source = event.source
        self.events.append(f"{event.type} -> {source.get_role_name()} '{source.get_name()}'")

    def stop(self):
        for kind in self.KINDS:
            self.listener.deregister(kind)


def rate_events(app):
    """Left, Left, Space on the report rates: what a screen reader is told."""
    tab(app, "Performance")
    rates = find(app, lambda obj: has(obj, Atspi.StateType.SHOWING) and any(
        (obj.get_child_at_index(i) or obj).get_name().endswith("Hz") for i in range(obj.get_child_count())), 2)
    if rates is None:
        # Without an interface of their own the rate segments are one focusable
        # object after the DPI card's controls; found by trying the keys on it.
        rates = find(app, lambda obj: role_is(obj, "filler") and has(obj, Atspi.StateType.FOCUSABLE)
                     and has(obj, Atspi.StateType.SHOWING) and
                     obj.get_component_iface().get_extents(Atspi.CoordType.WINDOW).height <= 100
                     and obj.get_component_iface().get_extents(Atspi.CoordType.WINDOW).y > 300, 2)
    if rates is None:
        return ["the report rates were not found"]
    focus(rates)
    recorder = Recorder()
    pump(0.3)
    for keysym in (0xFF51, 0xFF51, 0x20):  # Left, Left, Space
        key(keysym)
    pump(1.0)
    recorder.stop()
    return recorder.events


def audit(args):
    app = find_app("korvane", 20)
    if app is None:
        print("the program did not appear on the accessibility bus", file=sys.stderr)
        return 2
    pump(2.0)
    rows = []
    count(app, "Home", rows, args.verbose)
    if not open_model(app):
        print("the connected model's card was not found", file=sys.stderr)
        return 2
    pump(1.5)
    for name in ("Buttons", "Performance", "Macros", "Lighting", "Device"):
        tab(app, name)
        count(app, name, rows, args.verbose)

    settings = system_button(app, "Settings", 4)
    press(settings)
    count(app, "Settings", rows, args.verbose)
    back = find(app, lambda obj: role_is(obj, "push button") and has(obj, Atspi.StateType.SHOWING)
                and obj.get_name() == "Back", timeout=1.0)
    if back is None:
        back = system_button(app, "", 4)  # the return button, where the settings button was
    press(back)
    pump(1.0)

    tab(app, "Performance")
    levels = find(app, lambda obj: has(obj, Atspi.StateType.SHOWING) and obj.get_child_count() > 0 and
                  obj.get_child_at_index(0).get_name().startswith("Level"), timeout=1.0)
    if levels is None:
        levels = find(app, lambda obj: role_is(obj, "filler") and has(obj, Atspi.StateType.FOCUSABLE)
                      and has(obj, Atspi.StateType.SHOWING), 2)
    if levels is not None:
        focus(levels)
        key(ord("c"))
        pump(1.0)
        count(app, "DPI colour dialog", rows, args.verbose)
        key(0xFF1B)
    pump(0.5)

    events = rate_events(app)
    print("| page | showing, focusable controls | without a name | generic role |")
    print("|---|---|---|---|")
    for label, total, unnamed, generic in rows:
        print(f"| {label} | {total} | {unnamed} | {generic} |")
    print("\nReport rate, Left, Left, Space:")
    for line in events or ["(no events)"]:
        print(f"  {line}")
    return 1 if any(unnamed for _, _, unnamed, _ in rows) else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--build", required=True, help="the build folder (holding bin/)")
    parser.add_argument("--verbose", action="store_true", help="list every unnamed or generic object")
    args = parser.parse_args()
    Atspi.init()
    with tempfile.TemporaryDirectory(prefix="korvane-a11y-") as folder:
        socket = os.path.join(folder, "mouse.sock")
        env = dict(os.environ, HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                   XDG_DATA_HOME=os.path.join(folder, "data"), LANG="en_US.UTF-8", LC_ALL="en_US.UTF-8",
                   QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        mouse = subprocess.Popen([os.path.join(args.build, "bin", "korvane-virtual-mouse"), "serve", "--socket",
                                  socket, "--preset", "receiver"], env=env)
        for _ in range(100):
            if os.path.exists(socket):
                break
            time.sleep(0.05)
        program = subprocess.Popen([os.path.join(args.build, "bin", "korvane"), "--hid", "sim:" + socket], env=env)
        try:
            return audit(args)
        finally:
            for process in (program, mouse):
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()


if __name__ == "__main__":
    sys.exit(main())
