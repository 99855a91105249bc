#!/usr/bin/env python3
"""Reads the program's editing area as a screen reader does, over AT-SPI.

    atspi_read.py APP_NAME TYPED

Finds the application APP_NAME on the accessibility bus and its editable
text named "本文", listens for text and caret events on it, types TYPED
with xdotool into the focused window, then checks what a reader gets: the
text, the caret offset, the line at the caret, a selection made with
Shift+Left, and the text-changed events for the typed characters.

Every wait is for a condition, with a generous limit, so a slow machine only
makes the test slower. Prints one line per finding; exits 1 on any failure.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

APP_NAME, TYPED = sys.argv[1], sys.argv[2]
LIMIT = 60.0  # seconds for any one condition

failures = []
inserted = []  # (offset, text) of text-changed:insert events of the editor
carets = []


def log(message):
    print(f"[atspi] {message}", flush=True)


def fail(message):
    failures.append(message)
    print(f"FAIL: {message}", flush=True)


def pump(seconds=0.05):
    """Lets the main loop deliver events for a moment."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def wait_for(what, condition):
    end = time.monotonic() + LIMIT
    error = None
    while time.monotonic() < end:
        pump()
        try:
            value = condition()
        except Exception as e:  # the tree may be changing under us
            value, error = None, e
        if value:
            return value
    fail(f"timed out waiting for {what}" + (f" (last error: {error!r})" if error else ""))
    return None


def find_app():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == APP_NAME:
            return app
    return None


def find_editor(app):
    def is_editor(acc):
        return acc.name == "本文" and acc.getState().contains(pyatspi.STATE_EDITABLE)
    return pyatspi.findDescendant(app, is_editor, True)  # breadth first


app = wait_for(f"the application {APP_NAME} on the accessibility bus", find_app)
if app is None:
    sys.exit(1)
editor = wait_for("the editing area 本文", lambda: find_editor(app))
if editor is None:
    sys.exit(1)
log(f"editor found: role {editor.getRoleName()}")
text = editor.queryText()
editable = editor.getState().contains(pyatspi.STATE_EDITABLE)
multi = editor.getState().contains(pyatspi.STATE_MULTI_LINE)
if not (editable and multi):
    fail(f"states: editable {editable}, multi-line {multi}")

before = text.getText(0, -1)
log(f"text before typing: {before!r}, caret {text.caretOffset}")


def on_event(event):
    if event.source != editor:
        return
    if event.type.startswith("object:text-changed:insert"):
        inserted.append((event.detail1, event.any_data))
    elif event.type.startswith("object:text-caret-moved"):
        carets.append(event.detail1)


pyatspi.Registry.registerEventListener(on_event, "object:text-changed:insert", "object:text-caret-moved")
pump(0.5)

subprocess.run(["xdotool", "type", "--delay", "150", TYPED], check=True)
expected = before + TYPED
wait_for(f"the text {expected!r}", lambda: text.getText(0, -1) == expected)
got = text.getText(0, -1)
if got != expected:
    fail(f"text {got!r}, expected {expected!r}")
if text.characterCount != len(expected):
    fail(f"character count {text.characterCount}, expected {len(expected)}")

end = len(expected)
wait_for("the caret behind the typed text", lambda: text.caretOffset == end)
log(f"caret offset {text.caretOffset}")
if text.caretOffset != end:
    fail(f"caret offset {text.caretOffset}, expected {end}")
line_start = expected.rfind("\n") + 1
line, start, stop = text.getTextAtOffset(end - 1, pyatspi.TEXT_BOUNDARY_LINE_START)
log(f"line at the caret: {line!r} [{start}, {stop})")
if line != expected[line_start:] or start != line_start:
    fail(f"line at the caret {line!r} from {start}, expected {expected[line_start:]!r} from {line_start}")

# The typed characters each came as an insertion at its own offset.
wait_for("the insertions of the typed characters", lambda: "".join(t for _, t in inserted).endswith(TYPED))
heard = "".join(t for _, t in inserted)
log(f"heard inserted {inserted!r}, caret moves {carets!r}")
if not heard.endswith(TYPED):
    fail(f"text-changed:insert events carried {heard!r}, expected them to end with {TYPED!r}")
elif inserted[-len(TYPED)][0] != len(before):
    fail(f"the first typed character was told at {inserted[-len(TYPED)][0]}, expected {len(before)}")
if end not in carets:
    fail(f"no text-caret-moved event to {end}")

# Two characters selected back from the caret.
subprocess.run(["xdotool", "key", "--delay", "150", "shift+Left", "shift+Left"], check=True)
wait_for("a selection", lambda: text.getNSelections() == 1 and text.getSelection(0) == (end - 2, end))
if text.getNSelections() != 1:
    fail(f"{text.getNSelections()} selections, expected 1")
else:
    selection = text.getSelection(0)
    chosen = text.getText(selection[0], selection[1])
    log(f"selection {selection}: {chosen!r}")
    if selection != (end - 2, end) or chosen != TYPED[-2:]:
        fail(f"selection {selection} {chosen!r}, expected {(end - 2, end)} {TYPED[-2:]!r}")

pyatspi.Registry.deregisterEventListener(on_event, "object:text-changed:insert", "object:text-caret-moved")
sys.exit(1 if failures else 0)
