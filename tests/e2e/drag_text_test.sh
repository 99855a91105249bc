#!/usr/bin/env bash
# A real drag with the mouse under the X server: a word selected in the
# real program is dragged to the end of the next line, where it goes as a
# move, and the saved file holds the text with the word moved.
#   drag_text_test.sh PROGRAM DATA_FOLDER
source "$(dirname "$0")/lib.sh" "$1" "$2"
start_xserver

dir="$E2E_WORK/prog"
make_program_folder "$dir"
doc="$E2E_WORK/docs/drag.txt"
mkdir -p "$(dirname "$doc")"
printf 'alpha beta gamma\r\nsecond line\r\n' >"$doc"

start_program "$dir" "$doc"
main=$(wait_window 'drag\.txt$') || { fail "the window did not come up"; cat "$dir.stderr"; finish; }
focus_window "$main"
click_at "$main" 400 200
# "beta " selected from the keyboard.
# "beta " selected with Shift+Right (Ctrl+arrows draw box lines here).
xdotool key ctrl+Home Right Right Right Right Right Right shift+Right shift+Right shift+Right shift+Right shift+Right
sleep 0.3

# Where the selection is drawn: the box of the highlight colour (the
# style's, #308cc6) in a picture of the window.
shot="$E2E_WORK/selection.png"
box=""
for _ in $(seq 1 50); do
    import -window "$main" "$shot" 2>/dev/null
    # Below the tool bar and the status panels, whose pictures have blue in
    # them too.
    box=$(convert "$shot" -crop +40+60 +repage -fuzz 12% -fill black +opaque '#308cc6' -trim \
        -format '%w %h %[fx:page.x] %[fx:page.y]' info: 2>/dev/null)
    read -r bw bh bx by <<<"$box"
    [ -n "${by:-}" ] && bx=$((bx + 40)) && by=$((by + 60))
    [ -n "${bh:-}" ] && [ "$bh" -gt 5 ] && [ "$bw" -gt 10 ] && break
    sleep 0.2
done
[ -n "${bh:-}" ] && [ "$bh" -gt 5 ] || { fail "no selection to be seen (box: $box)"; finish; }
log "selection drawn at ${bx},${by}, ${bw}x${bh}"

# Pressed on the selection, moved in steps past the drag distance, let go
# far right of the next line: its end.
from_x=$((bx + bw / 2)); from_y=$((by + bh / 2))
to_x=$((bx + 500)); to_y=$((by + bh + bh / 2))
xdotool mousemove --window "$main" "$from_x" "$from_y" mousedown 1
sleep 0.2
for step in 1 2 3 4 5 6; do
    xdotool mousemove --window "$main" $((from_x + (to_x - from_x) * step / 6)) $((from_y + (to_y - from_y) * step / 6))
    sleep 0.1
done
sleep 0.3
xdotool mouseup 1
sleep 0.5

xdotool key ctrl+s
# Backups are on and no backup folder is set: the program warns, then saves.
answer_box Return
sleep 0.5
expected="$E2E_WORK/expected.txt"
printf 'alpha gamma\r\nsecond linebeta \r\n' >"$expected"
if ! cmp -s "$doc" "$expected"; then
    fail "the saved document is not the text with the word moved"
    od -c "$doc" | head -5
fi

quit_through_menu "$main"
check_stderr "$dir"
finish
