#!/usr/bin/env bash
# Through real keys and the real clipboard: a document opened again stands
# at the caret of its history entry with nothing selected, so the first key
# replaces nothing; typing over a selection is undone in one step with
# Ctrl+Z and comes back with Ctrl+Y; text from another program that
# Shift-JIS cannot hold is asked about, the default inserting nothing and
# "Yes" inserting it with "〓", never "?".
#   undo_paste_test.sh PROGRAM DATA_FOLDER
source "$(dirname "$0")/lib.sh" "$1" "$2"
start_xserver
command -v xclip >/dev/null || { echo "missing xclip (scripts/setup.sh installs it)"; exit 1; }

dir="$E2E_WORK/prog"
make_program_folder "$dir"
doc="$E2E_WORK/docs/lines.txt"
mkdir -p "$(dirname "$doc")"
line1=$'\x88\xea\x8d\x73\x96\xda'   # 一行目
line2=$'\x93\xf1\x8d\x73\x96\xda'   # 二行目
printf '%s\r\n%s\r\n' "$line1" "$line2" >"$doc"

# Saves with Ctrl+S; backups are on and no backup folder is set, so the
# program warns first.
save()
{
    xdotool key ctrl+s
    answer_box Return
    [ "$BOX_TITLE" = 警告 ] || fail "expected the backup warning, got a box titled $BOX_TITLE"
    sleep 0.3
}

quit()
{
    focus_window "$1"
    open_menu f
    xdotool key x
    wait_exit 20
    [ "$EXIT_STATUS" = 0 ] || fail "the program ended with $EXIT_STATUS"
}

# First run: the caret to the end of the first line, saved into the history.
start_program "$dir" "$doc"
main=$(wait_window 'lines\.txt$') || { fail "the window did not come up"; cat "$dir.stderr"; finish; }
focus_window "$main"
click_at "$main" 400 200
xdotool key ctrl+Home End
save
quit "$main"

# Second run: the caret comes back at the line's end, nothing selected.
start_program "$dir" "$doc"
main=$(wait_window 'lines\.txt$') || { fail "the window did not come up again"; finish; }
focus_window "$main"
xdotool type --delay 80 'x'
# The second line selected and typed over, undone at once, redone, undone.
xdotool key Down Home shift+End
xdotool type --delay 80 'Z'
xdotool key ctrl+z
sleep 0.2
xdotool key ctrl+y
sleep 0.2
xdotool key ctrl+z
sleep 0.2

# Text from another program with characters Shift-JIS cannot hold.
printf 'A한😀Bé€' | xclip -selection clipboard -i
xdotool key ctrl+End ctrl+v
answer_box Return       # the default: nothing goes in
[ "$BOX_TITLE" = 確認 ] || fail "expected the question, got a box titled $BOX_TITLE"
xdotool key ctrl+v
answer_box alt+y        # はい: in with the marks
save

expected="$E2E_WORK/expected.txt"
printf '%sx\r\n%s\r\nA\x81\xac\x81\xacB\x81\xac\x81\xac' "$line1" "$line2" >"$expected"
if ! cmp -s "$doc" "$expected"; then
    fail "the saved document is not what was typed"
    od -A d -t x1 "$doc" | head -5
    od -A d -t x1 "$expected" | head -5
fi
grep -q '?' "$doc" && fail "a character became \"?\""
quit "$main"
check_stderr "$dir"
finish
