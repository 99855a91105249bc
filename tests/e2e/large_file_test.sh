#!/usr/bin/env bash
# The real program opens a file large enough to be read lazily (80 MB, named
# on the command line), shows its first lines, goes to its end, takes typed
# text there and saves with Ctrl+S: the saved file is the original bytes, as
# they were, followed by the typed text, and no temporary file is left.
#   large_file_test.sh PROGRAM DATA_FOLDER
source "$(dirname "$0")/lib.sh" "$1" "$2"
start_xserver

dir="$E2E_WORK/prog"
make_program_folder "$dir"
doc="$E2E_WORK/docs/large.txt"
mkdir -p "$(dirname "$doc")"
# Numbered CR LF lines with a double-byte character, to 80 MB; ends on a line end.
LC_ALL=C awk 'BEGIN { printf "first line \223\372\226\173\r\n"
                      for (i = 1; i <= 2400000; i++) printf "line %09d \202\240 of a large file\r\n", i }' >"$doc"
original="$E2E_WORK/original.txt"
cp "$doc" "$original"

start_program "$dir" "$doc"
main=$(wait_window 'large\.txt$') || { fail "the window did not come up"; cat "$dir.stderr"; finish; }
log "window $main: $(xdotool getwindowname "$main")"
focus_window "$main"
[ -n "${E2E_SHOTS:-}" ] && { mkdir -p "$E2E_SHOTS"; import -window root "$E2E_SHOTS/large-opened.png"; }
click_at "$main" 400 200
# Ctrl+End waits for the line count where it must; then the typed text.
xdotool key ctrl+End
sleep 1
xdotool type --delay 60 'END'
sleep 0.3
[ -n "${E2E_SHOTS:-}" ] && import -window root "$E2E_SHOTS/large-typed.png"
xdotool key ctrl+s
# Backups are on and no backup folder is set: the program warns, then saves.
answer_box Return
[ "$BOX_TITLE" = 警告 ] || fail "expected the backup warning, got a box titled $BOX_TITLE"
n=0
expected="$E2E_WORK/expected.txt"
{ cat "$original"; printf 'END'; } >"$expected"
while ! cmp -s "$doc" "$expected" && [ $n -lt 100 ]; do sleep 0.2; n=$((n + 1)); done
if ! cmp -s "$doc" "$expected"; then
    fail "the saved document is not the original bytes followed by the typed text"
    cmp "$doc" "$expected" | head -3
    ls -l "$doc" "$expected"
fi
ls -a "$(dirname "$doc")" | grep -q 'yamabuki-save' && fail "a temporary file was left beside the document"

# Saved and unmodified: File, Exit asks nothing.
quit_through_menu "$main"
check_stderr "$dir"
finish
