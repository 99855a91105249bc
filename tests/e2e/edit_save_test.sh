#!/usr/bin/env bash
# The real program opens a document of awkward bytes named on the command
# line (and says it looks like binary content); typing (ASCII and Japanese), undo and Ctrl+S change only the bytes
# typed; closing writes the settings file.
#   edit_save_test.sh PROGRAM DATA_FOLDER
source "$(dirname "$0")/lib.sh" "$1" "$2"
start_xserver
map_characters '日本語'

dir="$E2E_WORK/prog"
make_program_folder "$dir"
doc="$E2E_WORK/docs/awkward.txt"
mkdir -p "$(dirname "$doc")"
# Undecodable pairs and bytes, lone CR and LF, NUL, a 100 000-byte line and a
# lone lead byte at the very end.
{
    printf 'abc\x82\xa0\x85\x40\xff\xa0\x80\xfd\r\n'
    printf 'lone\rCR\rthen\nLF\nnul\x00inside\r\n'
    head -c 50000 /dev/zero | tr '\0' 'x'
    for i in $(seq 1 250); do printf '\x8a\xbf%.0s' $(seq 1 100); done
    printf '\r\nlast\x81'
} >"$doc"
original="$E2E_WORK/original.txt"
cp "$doc" "$original"

start_program "$dir" "$doc"
# The NUL byte makes it binary content to the program: a notice, the bytes kept.
answer_box Return
[ "$BOX_TITLE" = 情報 ] || fail "expected the notice of binary content, got a box titled $BOX_TITLE"
main=$(wait_window 'awkward\.txt$') || { fail "the window did not come up"; cat "$dir.stderr"; finish; }
log "window $main: $(xdotool getwindowname "$main")"
focus_window "$main"
# Into the editing area, then to the start of the document.
click_at "$main" 400 200
xdotool key ctrl+Home
# "AB", undo (one character per step), then Japanese text.
xdotool type --delay 60 'AB'
xdotool key ctrl+z
sleep 0.2
xdotool type --delay 120 '日本語'
sleep 0.3
xdotool key ctrl+s
# Backups are on and no backup folder is set: the program warns, then saves.
answer_box Return
[ "$BOX_TITLE" = 警告 ] || fail "expected the backup warning, got a box titled $BOX_TITLE"
sleep 0.5

expected="$E2E_WORK/expected.txt"
{ printf 'A\x93\xfa\x96\x7b\x8c\xea'; cat "$original"; } >"$expected"
if ! cmp -s "$doc" "$expected"; then
    fail "the saved document differs from the typed text plus the original bytes"
    cmp "$doc" "$expected" | head -3
    od -A d -t x1 "$doc" | head -3
fi
ls -a "$(dirname "$doc")" | grep -q 'yamabuki-save' && fail "a temporary file was left beside the document"

# Close through the menu: File, Exit.
quit_through_menu "$main"
check_stderr "$dir"

# The settings file: every key the program writes at closing, and the
# history entry of the saved document with its caret position after the
# typed text and its font size.
ini="$dir/yamabk.ini"
[ -f "$ini" ] || { fail "no settings file written"; finish; }
value() { awk -v s="[$1]" -v k="$2" 'BEGIN { RS = "\r\n" } /^\[/ { in_s = ($0 == s); next } in_s && index($0, k "=") == 1 { print substr($0, length(k) + 2); exit }' "$ini"; }
check() {
    local got
    got=$(value "$1" "$2")
    [ "$got" = "$3" ] || fail "[$1] $2 is \"$got\", expected \"$3\""
}
check SETTEI MN_AT_INDE 1
check SETTEI MN_BYTESP_INS 0
check SETTEI WORDWRAP 0
check SETTEI ImageVis 1
check Form LEFT 24
check Form TOP 24
check Form WIDTH 692
check Form HEIGHT 470
check FONT Name "$(printf '\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e')"
check FONT Size 11
check F_RIREKI 0 "$doc"
check F_RIREKI_XY 0 7
check FL_DEF_SIZE 0 11
grep -q $'\r\n$' "$ini" || fail "the settings file does not end with CR LF"
finish
