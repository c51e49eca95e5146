#!/usr/bin/python3
"""The window as a screen reader user meets it, over the real accessibility bus (AT-SPI).

Run inside a display and a D-Bus session of its own (run_on_bus.sh). Starts the window on the
simulator with a state folder, then
  (a) walks the window's accessible tree: every control that takes the focus is named, every
      track bar reads its value as its label shows it, the window is a frame named by its title;
  (b) with synthesized key events alone, reads the servo, moves the focus to the travel bar,
      raises the travel and writes the servo, and checks the log, the announcements and the
      simulator's parameter block.

Usage: window_on_the_bus.py PROGRAM
"""

import os
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

WAIT_S = 90  # generous: the machine may be loaded
TRAVEL_BYTE = 4  # the type-3 block's travel, and its copy at 5


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def settles(condition, seconds=WAIT_S):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pump()
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    return None


def wait_for(what, condition):
    result = settles(condition)
    if not result:
        fail("timed out waiting for " + what)
    return result


def enable_accessibility():
    # What a screen reader does when it starts: it tells the applications to talk to the bus.
    subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
         "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
         "string:IsEnabled", "variant:boolean:true"],
        check=True, stdout=subprocess.DEVNULL)


def application(name):
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == name:
            return app
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def has(node, state):
    return node.getState().contains(state)


def find(root, role, name):
    for node in walk(root):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def labels_of(node):
    return [relation.getTarget(0) for relation in node.getRelationSet()
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY]


def focused(root):
    for node in walk(root):
        if has(node, pyatspi.STATE_FOCUSED):
            return node
    return None


def press(keysym_name, control=False):
    keysym = {"Return": 0xff0d, "Tab": 0xff09, "Right": 0xff53}[keysym_name]
    if control:
        pyatspi.Registry.generateKeyboardEvent(4, None, pyatspi.KEY_LOCKMODIFIERS)
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
    if control:
        pyatspi.Registry.generateKeyboardEvent(4, None, pyatspi.KEY_UNLOCKMODIFIERS)


def check_tree(frame):
    problems = []
    for node in walk(frame):
        if has(node, pyatspi.STATE_FOCUSABLE) and has(node, pyatspi.STATE_SHOWING):
            if not node.name.strip():
                problems.append("unnamed focusable %s" % node.getRoleName())
        if node.getRoleName() == "slider" and has(node, pyatspi.STATE_SHOWING):
            labels = labels_of(node)
            if len(labels) != 1:
                problems.append("slider %r is labelled by %d labels" % (node.name, len(labels)))
                continue
            # The label's new text may reach the bus a moment after the bar's position.
            def shown():
                return labels[0].name.split(": ", 1)[-1]
            if not settles(lambda: text_of(node) == shown(), seconds=WAIT_S / 3):
                problems.append("slider %r reads %r, its label shows %r"
                                % (node.name, text_of(node), shown()))
    list_box = find(frame, "combo box", "Lose PPM Protection")
    if list_box is None:
        problems.append("no drop-down list named 'Lose PPM Protection'")
    if find(frame, "status bar", "Adapter connection") is None:
        problems.append("no connection status")
    for problem in problems:
        print(problem)
    if problems:
        fail("the accessible tree has %d problems" % len(problems))


def main():
    program = sys.argv[1]
    enable_accessibility()
    state = tempfile.mkdtemp(prefix="servotune-bus-")
    window = subprocess.Popen([program, "--simulate", "type3", "--sim-state", state])
    announced = []

    def heard(event):
        if event.source.getRoleName() == "notification" and event.detail1 == 1:
            announced.append(event.source.name)

    pyatspi.Registry.registerEventListener(heard, "object:state-changed:showing")
    try:
        app = wait_for("the window on the bus", lambda: application("servotune"))
        frame = wait_for("the main frame", lambda: find(app, "frame", "Program Software"))
        log = wait_for("the message log", lambda: find(frame, "text", "Message log"))
        wait_for("the servo", lambda: text_of(log).endswith("Servo plug-in!"))
        check_tree(frame)

        read = find(frame, "push button", "Read")
        wait_for("the focus on Read", lambda: has(read, pyatspi.STATE_FOCUSED))
        press("Return")
        wait_for("the read", lambda: text_of(log).endswith("Success read parameter!"))
        wait_for("the focus back on Read", lambda: has(read, pyatspi.STATE_FOCUSED))

        travel = find(frame, "slider", "Travel Range")
        before = int(travel.queryValue().currentValue)
        for _ in range(60):
            if has(travel, pyatspi.STATE_FOCUSED):
                break
            was = focused(frame)
            press("Tab")
            wait_for("Tab to move the focus", lambda: focused(frame) != was)
        if not has(travel, pyatspi.STATE_FOCUSED):
            fail("Tab never reached the travel bar")
        press("Right")
        wait_for("the travel to rise", lambda: text_of(travel) == str(before + 1))
        press("Return", control=True)
        wait_for("the write", lambda: text_of(log).endswith("Success write parameter!"))

        with open(os.path.join(state, "params.bin"), "rb") as block_file:
            block = block_file.read()
        if block[TRAVEL_BYTE] != before + 1 or block[TRAVEL_BYTE + 1] != before + 1:
            fail("the servo holds travel %d/%d, not %d"
                 % (block[TRAVEL_BYTE], block[TRAVEL_BYTE + 1], before + 1))
        for news in ("Success read parameter!", "Success write parameter!"):
            wait_for("the announcement " + repr(news), lambda: news in announced)
        print("PASS: tree checked, read, travel %d -> %d and write by keyboard" %
              (before, before + 1), flush=True)
    finally:
        window.terminate()
        window.wait(timeout=WAIT_S)


if __name__ == "__main__":
    main()
