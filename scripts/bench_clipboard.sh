#!/usr/bin/env bash
# A huge copy served to another program: the real program under a virtual X
# server opens a generated file (1 GB unless SIZE_MB says otherwise), Ctrl+A
# Ctrl+C copies it all, and `xclip -o` asks for it as UTF-8 text. Prints the
# time xclip took, the bytes it got, and the program's extra memory at its
# peak against the size of the converted text. Then the floor of any such
# request on this machine: the same amount of UTF-8 (the file converted by
# iconv) served by `xclip -i` on the same X server and asked for the same
# way, with no conversion at all.
#
# Usage: scripts/bench_clipboard.sh   (builds first when needed)
#   SIZE_MB=N        another size
#   PROGRAM=path     another build of the program (to compare two builds)
#   PERF_OUT=file    also record a profile of the program during the request
#   NO_FLOOR=1       skip the transfer without conversion
set -uo pipefail
cd "$(dirname "$0")/.."
program=${PROGRAM:-build/yamabk30}
[ -x "$program" ] || bash scripts/build.sh >/dev/null
size_mb=${SIZE_MB:-1024}
source tests/e2e/lib.sh "$program" data
start_xserver
dir="$E2E_WORK/program"
make_program_folder "$dir"
file="$E2E_WORK/big.txt"
python3 - "$file" "$size_mb" <<'PY'
import sys, random
random.seed(2024)
words = [w.encode('cp932') for w in ["日本語", "の", "テキスト", "を", "編集", "する", "ｶﾀｶﾅ", "、", "。"]] + \
        [b"the ", b"Yamabuki ", b"2024 ", b"abc ", b"x=1; "]
tile = bytearray()
while len(tile) < 4 << 20:
    line = bytearray()
    n = 20 + random.randrange(100)
    while len(line) < n:
        line += random.choice(words)
    tile += line + b"\r\n"
size = int(sys.argv[2]) << 20
with open(sys.argv[1], "wb") as f:
    left = size
    while left >= len(tile):
        f.write(tile); left -= len(tile)
    f.write(b"x" * left)
PY
start_program "$dir" "$file"
win=$(wait_window 'big\.txt|Yamabuki' 60) || { echo "no window"; exit 1; }
focus_window "$win"
sleep 2
xdotool key --window "$win" ctrl+a
sleep 1
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$PID/status"; }
# CPU seconds (user and system) a process has used so far.
cpu_s() { awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"; }
xdotool key --window "$win" ctrl+c
sleep 1
before=$(rss_kb)
echo 5 > "/proc/$PID/clear_refs"
[ -n "${PERF_OUT:-}" ] && { perf record -g -F 999 -p $PID -o "$PERF_OUT" & perfpid=$!; sleep 0.5; }
cpu_program=$(cpu_s "$PID")
cpu_server=$(cpu_s "$XVFB_PID")
start=$(date +%s.%N)
got=$(timeout 600 xclip -o -selection clipboard | wc -c)
end=$(date +%s.%N)
[ -n "${PERF_OUT:-}" ] && { kill -INT $perfpid; wait $perfpid; }
peak=$(awk '/^VmHWM:/ { print $2 }' "/proc/$PID/status")
echo "xclip -o: $(echo "$end - $start" | bc) s for $got bytes of UTF-8 (goal < 1.5 s for 1 GB)"
# The program's CPU time is the conversion and its side of the transfer;
# the X server's is the transfer's copies through it.
echo "CPU during the request: program $(echo "$(cpu_s "$PID") - $cpu_program" | bc) s," \
     "X server $(echo "$(cpu_s "$XVFB_PID") - $cpu_server" | bc) s"
echo "program resident before $((before / 1024)) MB, peak during the request $((peak / 1024)) MB:" \
     "extra $(((peak - before) / 1024)) MB for $((got / 1048576)) MB of text"
[ -n "${NO_FLOOR:-}" ] && exit 0
utf8="$E2E_WORK/big.utf8"
iconv -f CP932 -t UTF-8 "$file" >"$utf8" || { echo "iconv failed"; exit 1; }
rm -f "$file"
# The program gives up the clipboard; xclip takes it once it has read the
# whole text, and from then on answers.
kill "$PID"
wait "$PID" 2>/dev/null
xclip -i -selection clipboard <"$utf8" &
server=$!
n=0
until xclip -o -selection clipboard -t TARGETS >/dev/null 2>&1 || [ $n -gt 600 ]; do sleep 0.2; n=$((n + 1)); done
start=$(date +%s.%N)
floor=$(timeout 600 xclip -o -selection clipboard | wc -c)
end=$(date +%s.%N)
echo "floor: xclip -o of $floor bytes served by xclip -i (no conversion): $(echo "$end - $start" | bc) s"
kill "$server" 2>/dev/null
rm -f "$utf8"
