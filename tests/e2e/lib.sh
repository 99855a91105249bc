# Shared by the end-to-end tests: a virtual X server, a temporary program
# folder with the built program and its data files, and the real program
# driven with xdotool (real key and mouse events through the X server).
#
#   source lib.sh PROGRAM DATA_FOLDER
#
# Every helper reports through `fail`, which records the failure and lets
# the test go on to its end; `finish` exits non-zero when anything failed.
set -uo pipefail
export LC_ALL=C.UTF-8
# The real window system, whatever the unit tests run on.
export QT_QPA_PLATFORM=xcb

E2E_EXE="$(realpath "$1")"
E2E_DATA="$(realpath "$2")"
E2E_WORK="$(mktemp -d "${TMPDIR:-/tmp}/yb_e2e_XXXXXX")"
E2E_FAILED=0
PID=""
XVFB_PID=""
WM_PID=""

log() { echo "[$(date +%H:%M:%S)] $*"; }
fail() { echo "FAIL: $*"; E2E_FAILED=1; }

cleanup()
{
    [ -n "$PID" ] && kill -9 "$PID" 2>/dev/null
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    # A test may have made parts of its folder read-only.
    chmod -R u+w "$E2E_WORK" 2>/dev/null
    rm -rf "$E2E_WORK"
}
trap cleanup EXIT

# A server of our own on a display number it picks itself, so tests running
# side by side never meet on one display, with a window manager on it as
# users' desktops have (focus after a dialog closes, window placement and
# frames are the manager's). Without -noreset the server resets whenever its
# last client goes, refusing connections meanwhile and forgetting the keys
# given to characters.
start_xserver()
{
    for tool in Xvfb xdotool xmodmap xprop openbox; do
        command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
    done
    local fifo="$E2E_WORK/display"
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$fifo" 2>"$E2E_WORK/xvfb.log" &
    XVFB_PID=$!
    local n=0
    while [ ! -s "$fifo" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
    [ -s "$fifo" ] || { cat "$E2E_WORK/xvfb.log"; echo "Xvfb did not start"; exit 1; }
    export DISPLAY=":$(head -n1 "$fifo")"
    # Openbox with its defaults, out of any session; its own settings and
    # cache go to the test's folder.
    mkdir -p "$E2E_WORK/wm"
    XDG_CONFIG_HOME="$E2E_WORK/wm" XDG_CACHE_HOME="$E2E_WORK/wm" XDG_DATA_HOME="$E2E_WORK/wm" \
        openbox --sm-disable >"$E2E_WORK/openbox.log" 2>&1 &
    WM_PID=$!
    # The manager is up once it names itself on the root window.
    n=0
    while ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && [ $n -lt 100 ]; do
        sleep 0.1
        n=$((n + 1))
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
        || { cat "$E2E_WORK/openbox.log"; echo "openbox did not start"; exit 1; }
    log "X server on $DISPLAY, openbox running"
}

# The program finds its data beside itself (the folder of its own file, with
# links resolved), so the folder gets a copy of the program, not a link.
make_program_folder()
{
    local dir="$1"
    rm -rf "$dir"
    mkdir -p "$dir"
    cp "$E2E_EXE" "$dir/yamabk30"
    cp "$E2E_DATA"/* "$dir/"
}

start_program()
{
    local dir="$1"
    shift
    (cd "$dir" && exec ./yamabk30 "$@" >"$dir.stdout" 2>"$dir.stderr") &
    PID=$!
}

# Visible top-level windows of the program, one "id<TAB>name<TAB>kind" a
# line; kind is what the window tells the window manager it is (NORMAL,
# DIALOG, POPUP_MENU, DROPDOWN_MENU, ...).
program_windows()
{
    local id kind
    for id in $(xdotool search --all --onlyvisible --pid "$PID" --name '' 2>/dev/null); do
        kind=$(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | sed -n 's/^[^=]*= _NET_WM_WINDOW_TYPE_\([A-Z_]*\).*/\1/p')
        printf '%s\t%s\t%s\n' "$id" "$(xdotool getwindowname "$id" 2>/dev/null)" "${kind:-?}"
    done
}

# Waits for a visible window of the program whose name matches the extended
# regular expression (and whose kind matches the third argument, if given);
# prints its id.
wait_window()
{
    local pattern="$1" timeout="${2:-30}" kind="${3:-.}" n=0 line
    while true; do
        line=$(program_windows | awk -F'\t' -v p="$pattern" -v k="$kind" '$2 ~ p && $3 ~ k { print $1; exit }')
        if [ -n "$line" ]; then echo "$line"; return 0; fi
        kill -0 "$PID" 2>/dev/null || return 1
        [ $n -lt $((timeout * 10)) ] || return 1
        sleep 0.1
        n=$((n + 1))
    done
}

# The program's message boxes are dialogs titled 警告, 情報 or 確認, error
# boxes dialogs with the application title (its menus carry that title too).
BOX_TITLES='^(警告|情報|確認|Yamabuki)$'

# Waits for a message box and answers it with the given keys; BOX_TITLE
# tells which kind it was. (Qt's boxes have no copy key on this platform,
# so their text cannot be read back; with E2E_SHOTS set to a folder, each box
# is pictured there.)
answer_box()
{
    local keys="$1" timeout="${2:-30}" box
    box=$(wait_window "$BOX_TITLES" "$timeout" '^DIALOG$') || { fail "no message box came up"; return 1; }
    BOX_TITLE=$(xdotool getwindowname "$box")
    xdotool windowfocus --sync "$box" 2>/dev/null
    sleep 0.2
    if [ -n "${E2E_SHOTS:-}" ]; then
        mkdir -p "$E2E_SHOTS"
        import -window root "$E2E_SHOTS/$(date +%s%N)-box.png" 2>/dev/null
    fi
    log "box \"$BOX_TITLE\", answered with $keys"
    # shellcheck disable=SC2086
    xdotool key --clearmodifiers $keys
    # The box goes before the next step looks for windows.
    local n=0
    while xdotool getwindowname "$box" >/dev/null 2>&1 && [ $n -lt 50 ]; do sleep 0.1; n=$((n + 1)); done
    return 0
}

# Answers every box that comes up within `quiet` seconds of the last one
# with `keys`; BOXES lists their titles. For start-up and shutdown with bad
# files.
answer_boxes_until_quiet()
{
    local keys="$1" quiet="${2:-2}"
    BOXES=()
    while true; do
        local box
        box=$(wait_window "$BOX_TITLES" "$quiet" '^DIALOG$') || return 0
        answer_box "$keys" 1
        BOXES+=("$BOX_TITLE")
    done
}

# xdotool types a character missing from the keyboard map by mapping it to
# a spare key just for that key press, and the program may read the key
# before it sees the new map. So the characters a test types are given keys
# of their own before the program starts; xdotool then finds them mapped.
map_characters()
{
    local text="$1" spare i=0 c
    mapfile -t spare < <(xmodmap -pke | awk 'NF == 3 { print $2 }')
    while IFS= read -r -n1 c; do
        [ -z "$c" ] && continue
        [ "$(printf '%d' "'$c")" -lt 128 ] && continue
        [ $i -lt ${#spare[@]} ] || { fail "no spare key left for $c"; return 1; }
        xmodmap -e "keycode ${spare[$i]} = $(printf 'U%04X' "'$c")"
        i=$((i + 1))
    done <<<"$text"
}

focus_window() { xdotool windowfocus --sync "$1" 2>/dev/null; sleep 0.2; }

# Closes the program through File, Exit in the window given, expecting no
# question (the document is saved), and checks that it ended well.
quit_through_menu()
{
    focus_window "$1"
    open_menu f
    xdotool key x
    wait_exit 20
    [ "$EXIT_STATUS" = 0 ] || fail "the program ended with $EXIT_STATUS"
}

# Opens a menu of the menu bar by its Alt key and waits until it shows: on a
# busy machine the item's key, sent at once, would reach the text instead.
# The menu is found as the program's override-redirect window: Qt marks a
# menu opened again after a dialog as a normal window, not as a menu.
open_menu()
{
    local n=0 id
    xdotool key "alt+$1"
    while [ $n -lt 200 ] && kill -0 "$PID" 2>/dev/null; do
        for id in $(xdotool search --all --onlyvisible --pid "$PID" --name '' 2>/dev/null); do
            xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
        done
        sleep 0.1
        n=$((n + 1))
    done
    fail "the menu of alt+$1 did not open"
}

# Clicks at a point of a window (its own coordinates) with the real mouse.
click_at() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.2; }

# Waits for the program to end and sets EXIT_STATUS to its exit status (or
# "timeout"). Not to be run in a subshell: only this shell can wait for it.
wait_exit()
{
    local timeout="${1:-30}" n=0
    while kill -0 "$PID" 2>/dev/null && [ $n -lt $((timeout * 10)) ]; do sleep 0.1; n=$((n + 1)); done
    if kill -0 "$PID" 2>/dev/null; then
        EXIT_STATUS=timeout
        return
    fi
    wait "$PID"
    EXIT_STATUS=$?
    PID=""
}

# Sanitizer reports in the program's error output count as failures.
check_stderr()
{
    local dir="$1"
    if grep -E -q 'AddressSanitizer|LeakSanitizer|runtime error:' "$dir.stderr"; then
        fail "sanitizer report from the program:"
        grep -E -A12 'AddressSanitizer|LeakSanitizer|runtime error:' "$dir.stderr" | head -40
    fi
}

finish()
{
    if [ "$E2E_FAILED" -ne 0 ]; then
        log "FAILED"
        exit 1
    fi
    log "passed"
    exit 0
}
