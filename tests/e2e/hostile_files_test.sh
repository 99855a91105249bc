#!/usr/bin/env bash
# The real program starts and closes with hostile settings and list files:
# random bytes, NUL bytes, a 2 MB line, keys before any section, numbers far
# out of range, files that are folders or missing. It must never crash or
# hang; a file it cannot use gets an error box; and the settings file it
# writes back must start the program again without complaint and come back
# unchanged from a second run.
#   hostile_files_test.sh PROGRAM DATA_FOLDER
source "$(dirname "$0")/lib.sh" "$1" "$2"
start_xserver

crlf() { printf '%s\r\n' "$@"; }
random_bytes() { LC_ALL=C awk -v seed="$1" -v n="$2" 'BEGIN { srand(seed); for (i = 0; i < n; i++) printf "%c", int(rand() * 256) }'; }
long_run() { head -c "$1" /dev/zero | tr '\0' "$2"; }

doc="$E2E_WORK/docs/short.txt"
mkdir -p "$(dirname "$doc")"
crlf 'one' 'two' 'three' >"$doc"

# ---- the cases: each writes its files into the program folder $1 ----------

case_random_settings() { random_bytes 7 65536 >"$1/yamabk.ini"; }
case_nul_bytes() {
    printf '[Form]\r\nLEFT=1\x002\r\nWIDTH=\x00\r\n[SETTEI\x00]\r\nTAB_CNT=3\r\n[SETTEI]\r\nBYTE\x00INS=5\r\nImageVis=\x000\r\n[FONT]\r\nName=\x00\r\nSize=1\x001\r\n' >"$1/yamabk.ini"
    printf 'ab\x00cd\r\nef\r\n' >"$1/ymbkseek.txt"
}
case_two_megabyte_lines() {
    { printf '[FONT]\r\nName='; long_run 2097152 A; printf '\r\n'; long_run 2097152 '['; printf '\r\n[SETTEI]\r\nWORK_FOL='; long_run 2097152 '/'; printf '\r\n'; } >"$1/yamabk.ini"
    { long_run 2097152 x; printf '\r\n*.txt\r\n'; } >"$1/ymbkext.txt"
    { long_run 2097152 y; printf '\r\n'; } >"$1/ymbkseek.txt"
}
case_keys_before_any_section() { crlf 'LEFT=9999' 'WIDTH=5' 'ImageVis=0' '' '[Form]' 'TOP=30' >"$1/yamabk.ini"; }
case_numbers_out_of_range() {
    crlf '[Form]' 'LEFT=99999999999999999999' 'TOP=-2147483648' 'WIDTH=0x7fffffff' 'HEIGHT=-5' \
        '[SETTEI]' 'TAB_SEL=-1' 'TAB_CNT=0x7fffffff' 'MN_BYTESP_INS=1' 'BYTEINS=2147483647' 'ImageVis=$ffffffffffffffffff' \
        '[FONT]' 'Size=0x7fffffff' \
        '[F_RIREKI]' "0=$doc" '[F_RIREKI_XY]' '0=9223372036854775807' '[FL_DEF_SIZE]' '0=-9223372036854775808' >"$1/yamabk.ini"
}
case_width_7fffffff() { crlf '[Form]' 'WIDTH=0x7fffffff' 'HEIGHT=0x7fffffff' >"$1/yamabk.ini"; }
case_negative_sizes() { crlf '[Form]' 'LEFT=-30000' 'TOP=-30000' 'WIDTH=-2147483648' 'HEIGHT=0' '[SETTEI]' 'TAB_CNT=-7' 'MN_BYTESP_INS=1' 'BYTEINS=-9' >"$1/yamabk.ini"; }
case_random_lists() {
    random_bytes 11 8192 >"$1/ymbkext.txt"
    random_bytes 13 8192 >"$1/ymbkseek.txt"
    crlf '|' '||*.txt|' ';;;' '*.txt;;*.*' '' >>"$1/ymbkext.txt"
}
case_many_search_entries() { for i in $(seq 1 50000); do printf 'entry %d\r\n' "$i"; done >"$1/ymbkseek.txt"; }
case_tab_and_indent_counts() {
    crlf '[SETTEI]' 'TAB_SEL=0' 'TAB_CNT=0x7fffffff' 'MN_BYTESP_INS=1' 'BYTEINS=2147483647' >"$1/yamabk.ini"
}
case_settings_is_a_folder() { mkdir "$1/yamabk.ini"; }
case_lists_unreadable() { rm "$1/ymbkext.txt"; rm "$1/ymbkseek.txt"; mkdir "$1/ymbkseek.txt"; }

# ---- one run of the program ------------------------------------------------

# Starts the program in $1 (more arguments go to it), answers start-up boxes,
# types a little (Tab and Enter included), opens the File menu, closes
# without saving, answers shutdown boxes with Yes. Sets START_BOXES and
# END_BOXES (titles) and EXIT_STATUS.
run_once()
{
    local dir="$1"
    shift
    start_program "$dir" "$@"
    START_BOXES=()
    END_BOXES=()
    local main="" n=0 box
    while [ -z "$main" ] && [ $n -lt 600 ]; do
        if box=$(wait_window "$BOX_TITLES" 0 '^DIALOG$'); [ -n "$box" ]; then
            answer_box Return 1
            START_BOXES+=("$BOX_TITLE")
            continue
        fi
        main=$(program_windows | awk -F'\t' '$3 == "NORMAL" { print $1; exit }')
        kill -0 "$PID" 2>/dev/null || break
        sleep 0.1
        n=$((n + 1))
    done
    if [ -z "$main" ]; then
        wait_exit 1
        fail "no main window (program ended with $EXIT_STATUS)"
        tail -5 "$dir.stderr"
        return
    fi
    focus_window "$main"
    # Into the editing area, wherever the window's size put it.
    local size
    size=$(xdotool getwindowgeometry "$main" | awk '/Geometry/ { print $2 }')
    click_at "$main" $(( ${size%x*} / 2 )) $(( ${size#*x} - 40 ))
    xdotool type --delay 30 'ab'
    xdotool key Tab Return
    xdotool type --delay 30 'c'
    # The File menu lists the history from the settings file.
    xdotool key alt+f
    sleep 0.5
    xdotool key Escape Escape
    sleep 0.3
    answer_boxes_until_quiet Return 1
    kill -0 "$PID" 2>/dev/null || { wait_exit 1; fail "the program died while typing ($EXIT_STATUS)"; tail -5 "$dir.stderr"; return; }

    focus_window "$main"
    xdotool key alt+f
    sleep 0.3
    xdotool key x
    # The first question is whether to save: No. Then errors (OK) and
    # "close anyway?" (Yes).
    local asked=0
    while kill -0 "$PID" 2>/dev/null; do
        box=$(wait_window "$BOX_TITLES" 5 '^DIALOG$') || break
        BOX_TITLE=$(xdotool getwindowname "$box")
        if [ $asked = 0 ] && [ "$BOX_TITLE" = 確認 ]; then
            answer_box alt+n 1
            asked=1
        elif [ "$BOX_TITLE" = 確認 ]; then
            answer_box alt+y 1
            END_BOXES+=("$BOX_TITLE")
        else
            answer_box Return 1
            END_BOXES+=("$BOX_TITLE")
        fi
    done
    wait_exit 30
    check_stderr "$dir"
}

# A settings file the program wrote: the keys it writes at closing are there
# with values in their ranges.
check_written_settings()
{
    local ini="$1"
    [ -f "$ini" ] || { fail "no settings file written"; return; }
    LC_ALL=C awk '
        BEGIN { RS = "\r\n" }
        /^\[.*\]$/ { sec = $0; next }
        { eq = index($0, "="); if (!eq) next; key = sec "/" substr($0, 1, eq - 1)
          if (!(key in seen)) { seen[key] = 1; val[key] = substr($0, eq + 1) } }
        function num(k, lo, hi) {
            if (!(k in val)) { print "missing " k; bad = 1; return }
            if (val[k] !~ /^-?[0-9]+$/ || val[k] + 0 < lo || val[k] + 0 > hi) { print k "=" val[k] " out of " lo ".." hi; bad = 1 }
        }
        END {
            num("[Form]/LEFT", -100000, 100000); num("[Form]/TOP", -100000, 100000)
            num("[Form]/WIDTH", 1, 100000); num("[Form]/HEIGHT", 1, 100000)
            num("[FONT]/Size", 8, 22)
            num("[SETTEI]/MN_AT_INDE", 0, 1); num("[SETTEI]/MN_BYTESP_INS", 0, 1)
            num("[SETTEI]/WORDWRAP", 0, 1); num("[SETTEI]/ImageVis", 0, 1)
            exit bad
        }' "$ini" || fail "the settings file written back is not sane"
}

run_one_case()
{
    local name="$1" start_errors="$2" end_errors="$3"
    shift 3
    log "== $name"
    local dir="$E2E_WORK/$name"
    make_program_folder "$dir"
    "case_$name" "$dir"
    local started=$SECONDS
    run_once "$dir" "$@"
    [ "$EXIT_STATUS" = 0 ] || fail "$name: the program ended with $EXIT_STATUS"
    local errors=0 t
    for t in "${START_BOXES[@]}"; do [ "$t" = Yamabuki ] && errors=$((errors + 1)); done
    [ "$errors" = "$start_errors" ] || fail "$name: $errors error boxes at start-up, expected $start_errors (${START_BOXES[*]})"
    errors=0
    for t in "${END_BOXES[@]}"; do [ "$t" = Yamabuki ] && errors=$((errors + 1)); done
    [ "$errors" = "$end_errors" ] || fail "$name: $errors error boxes at closing, expected $end_errors (${END_BOXES[*]})"
    log "   first run $((SECONDS - started))s"
    [ -d "$dir/yamabk.ini" ] && return

    check_written_settings "$dir/yamabk.ini"
    # What was written back starts the program without a word, and a run
    # that changes nothing leaves it as it was.
    cp "$dir/yamabk.ini" "$E2E_WORK/$name.first.ini"
    run_once "$dir"
    [ "$EXIT_STATUS" = 0 ] || fail "$name: the second run ended with $EXIT_STATUS"
    # Broken list files still give their errors; the settings file, none.
    [ ${#START_BOXES[@]} = "$start_errors" ] || fail "$name: the second start-up gave the boxes ${START_BOXES[*]}"
    cmp -s "$dir/yamabk.ini" "$E2E_WORK/$name.first.ini" || {
        fail "$name: a second run changed the settings written back"
        diff <(tr '\r' '\n' <"$E2E_WORK/$name.first.ini" | cut -c1-80) <(tr '\r' '\n' <"$dir/yamabk.ini" | cut -c1-80) | head -10
    }
}

# E2E_CASES="name ..." runs only those cases.
selected() { [ -z "${E2E_CASES:-}" ] || [[ " $E2E_CASES " == *" $1 "* ]]; }
run_case()
{
    selected "$1" && run_one_case "$@"
}

run_case random_settings 0 0
run_case nul_bytes 0 0
run_case two_megabyte_lines 0 0
run_case keys_before_any_section 0 0
run_case numbers_out_of_range 0 0 "$doc"
run_case width_7fffffff 0 0
run_case tab_and_indent_counts 0 0
run_case negative_sizes 0 0
run_case random_lists 0 0
run_case many_search_entries 0 0
run_case settings_is_a_folder 1 2
run_case lists_unreadable 2 0
finish
