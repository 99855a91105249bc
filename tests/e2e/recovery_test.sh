#!/usr/bin/env bash
# Work is not lost, in the real program under a window manager:
#  1. text typed into a document survives SIGKILL: the next start offers it
#     back, the default answer restores it, and Ctrl+S writes exactly the
#     original with the typed text;
#  2. a file another program changed is not written over by Ctrl+S when the
#     default answer is taken (Save As comes up instead, and is cancelled);
#     closing with "No" to the save question leaves no recovery record.
#   recovery_test.sh PROGRAM DATA_FOLDER
source "$(dirname "$0")/lib.sh" "$1" "$2"
start_xserver
map_characters '日本語'

dir="$E2E_WORK/prog"
make_program_folder "$dir"
records="$dir/recovery"
doc="$E2E_WORK/docs/memo.txt"
mkdir -p "$(dirname "$doc")"
printf 'first line\r\nsecond line\r\n' >"$doc"
original="$E2E_WORK/original.txt"
cp "$doc" "$original"

# Waits until a file holds the given bytes (as grep -F sees them), so that
# the test goes on as soon as the program has done its part, however slow
# the machine.
wait_for_bytes()
{
    local file="$1" bytes="$2" timeout="${3:-30}" n=0
    while ! LC_ALL=C grep -a -q -F -- "$bytes" "$file" 2>/dev/null; do
        [ $n -lt $((timeout * 10)) ] || return 1
        sleep 0.1
        n=$((n + 1))
    done
}

wait_for_content()
{
    local file="$1" expected="$2" timeout="${3:-30}" n=0
    until cmp -s "$file" "$expected"; do
        [ $n -lt $((timeout * 10)) ] || return 1
        sleep 0.1
        n=$((n + 1))
    done
}

shot()
{
    [ -n "${E2E_SHOTS:-}" ] || return 0
    mkdir -p "$E2E_SHOTS"
    import -window root "$E2E_SHOTS/$(date +%s%N)-$1.png" 2>/dev/null
}

# ---- 1. typed, killed, offered back, saved -----------------------------------
start_program "$dir" "$doc"
main=$(wait_window 'memo\.txt$') || { fail "the window did not come up"; cat "$dir.stderr"; finish; }
focus_window "$main"
click_at "$main" 400 200
xdotool key ctrl+Home
xdotool type --delay 60 'Typed '
xdotool type --delay 120 '日本語'
# The last character typed (語, 8C EA in Shift-JIS) in the record means every
# key before it is there too: the program handles keys in order.
record=""
for _ in $(seq 1 300); do
    record=$(ls "$records"/record-*.ybrec 2>/dev/null | head -n1)
    [ -n "$record" ] && LC_ALL=C grep -a -q -F -- $'\x8c\xea' "$record" && break
    sleep 0.1
done
[ -n "$record" ] || { fail "no recovery record was written"; finish; }
wait_for_bytes "$record" $'\x8c\xea' 1 || fail "the record does not hold the last character typed"
shot typed
kill -9 "$PID"
wait "$PID" 2>/dev/null
PID=""
log "killed; record $(basename "$record"), $(stat -c %s "$record") bytes"
cmp -s "$doc" "$original" || fail "the file changed before any save"

start_program "$dir"
answer_box Return
[ "$BOX_TITLE" = 確認 ] || fail "expected the recovery question, got a box titled $BOX_TITLE"
main=$(wait_window 'memo\.txt$') || { fail "the restored document's window did not come up"; cat "$dir.stderr"; finish; }
focus_window "$main"
shot restored
cmp -s "$doc" "$original" || fail "restoring wrote the file"
xdotool key ctrl+s
# Backups are on and no backup folder is set: the program warns, then saves.
answer_box Return
[ "$BOX_TITLE" = 警告 ] || fail "expected the backup warning, got a box titled $BOX_TITLE"
expected="$E2E_WORK/expected.txt"
{ printf 'Typed \x93\xfa\x96\x7b\x8c\xea'; cat "$original"; } >"$expected"
if ! wait_for_content "$doc" "$expected"; then
    fail "the saved file is not the original with the typed text"
    od -A d -t x1 "$doc" | head -5
fi
[ -z "$(ls "$records" 2>/dev/null)" ] || fail "records left after saving: $(ls "$records")"

# ---- 2. changed by another program, Ctrl+S, the default answer ---------------
focus_window "$main"
xdotool type --delay 60 'more '
other="$E2E_WORK/other.txt"
printf 'other program\r\n' >"$other"
cp "$other" "$doc"
xdotool key ctrl+s
answer_box Return
[ "$BOX_TITLE" = 確認 ] || fail "expected the question about the changed file, got a box titled $BOX_TITLE"
# The default answer offers Save As: its dialog comes up, and is cancelled.
saveas=$(wait_window '.' 30 '^DIALOG$') || fail "Save As did not come up"
if [ -n "$saveas" ]; then
    log "Save As dialog \"$(xdotool getwindowname "$saveas")\""
    shot save-as
    xdotool windowfocus --sync "$saveas" 2>/dev/null
    xdotool key Escape
    n=0
    while xdotool getwindowname "$saveas" >/dev/null 2>&1 && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
fi
cmp -s "$doc" "$other" || fail "the other program's bytes were written over: $(od -c "$doc" | head -3)"
kill -0 "$PID" 2>/dev/null || fail "the program ended"

# Closing with "No" to the save question: nothing saved, no record left.
focus_window "$main"
open_menu f
xdotool key x
answer_box n
[ "$BOX_TITLE" = 確認 ] || fail "expected the save question, got a box titled $BOX_TITLE"
wait_exit 20
[ "$EXIT_STATUS" = 0 ] || fail "the program ended with $EXIT_STATUS"
cmp -s "$doc" "$other" || fail "closing wrote the file"
[ -z "$(ls "$records" 2>/dev/null)" ] || fail "records left after closing with No: $(ls "$records")"
check_stderr "$dir"
finish
