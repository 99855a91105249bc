#!/usr/bin/env bash
# A screen reader's view of the real program over AT-SPI: on a session bus
# of the test's own with the accessibility bus it starts, the program opens
# a document, Japanese is typed into it, and atspi_read.py reads back the
# text, the caret, the line at the caret and a selection, and checks the
# text-changed events of the typed characters.
#   atspi_test.sh PROGRAM DATA_FOLDER
source "$(dirname "$0")/lib.sh" "$1" "$2"
command -v dbus-launch >/dev/null || { echo "missing dbus-launch (scripts/setup.sh installs dbus-x11)"; exit 1; }
# The system's Python, which the Debian package python3-pyatspi serves (a
# python3 earlier on the path may be another one).
py=/usr/bin/python3
[ -x "$py" ] || py=python3
"$py" -c 'import pyatspi' 2>/dev/null || { echo "missing python3-pyatspi (scripts/setup.sh installs it)"; exit 1; }
start_xserver
typed='日本語'
map_characters "$typed"

# A session bus of our own; the accessibility bus is started on it when the
# program and the reader first ask for it, and goes with it.
eval "$(dbus-launch --sh-syntax)"
DBUS_PID="$DBUS_SESSION_BUS_PID"
# The accessibility bus launcher leaves when the session bus does.
trap 'cleanup; kill "$DBUS_PID" 2>/dev/null' EXIT
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null 2>&1 \
    || log "could not switch accessibility on through org.a11y.Status; the program is told by its environment"
# Qt's bridge to AT-SPI, whatever the desktop settings say.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

dir="$E2E_WORK/prog"
make_program_folder "$dir"
doc="$E2E_WORK/docs/reader.txt"
mkdir -p "$(dirname "$doc")"
printf 'ab\r\ncd' >"$doc"

start_program "$dir" "$doc"
main=$(wait_window 'reader\.txt$') || { fail "the window did not come up"; cat "$dir.stderr"; finish; }
focus_window "$main"
click_at "$main" 400 200
xdotool key ctrl+End

"$py" "$(dirname "$0")/atspi_read.py" Yamabuki "$typed" || fail "the reader's view differs (see above)"

kill "$PID" 2>/dev/null
wait_exit 20
check_stderr "$dir"
finish
