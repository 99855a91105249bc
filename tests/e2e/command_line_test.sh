#!/usr/bin/env bash
# The real program's command line, without a display: --help and --version
# print to standard output and end with 0 before any window is made; an
# unknown option prints the usage line to standard error and ends with 2.
#   command_line_test.sh PROGRAM VERSION
set -uo pipefail
prog="$(realpath "$1")"
version="$2"
failed=0
fail() { echo "FAIL: $*"; failed=1; }
work="$(mktemp -d "${TMPDIR:-/tmp}/yb_cmdline_XXXXXX")"
trap 'rm -rf "$work"' EXIT
usage='使い方: yamabk30 [--help] [--version] [--] [ファイル]'

# args... ; expected status, expected first line of standard output, of
# standard error (empty: nothing at all on that stream).
check()
{
    local status="$1" out="$2" err="$3"
    shift 3
    # No display and no platform: a window system the program tried to use
    # would end it with another status and a complaint on standard error.
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=none "$prog" "$@" >"$work/out" 2>"$work/err" </dev/null
    local got=$?
    [ "$got" = "$status" ] || fail "$* ended with $got, expected $status"
    [ "$(head -n1 "$work/out")" = "$out" ] || fail "$*: standard output starts \"$(head -n1 "$work/out")\""
    [ "$(head -n1 "$work/err")" = "$err" ] || fail "$*: standard error starts \"$(head -n1 "$work/err")\""
    [ -n "$out" ] || [ ! -s "$work/out" ] || fail "$*: unexpected standard output"
    [ -n "$err" ] || [ ! -s "$work/err" ] || fail "$*: unexpected standard error: $(head -n3 "$work/err")"
}

check 0 "$usage" "" --help
check 0 "$usage" "" --help --version
check 0 "$usage" "" --help some file.txt
check 0 "yamabk30 (Yamabuki) $version" "" --version
check 2 "" "yamabk30: 不明なオプションです: -x" -x
check 2 "" "yamabk30: 不明なオプションです: --helpx" --helpx memo.txt
check 2 "" "yamabk30: 不明なオプションです: -platform" -platform offscreen
# The usage line follows on standard error.
env -u DISPLAY "$prog" --nonsense 2>"$work/err" >/dev/null
[ "$(sed -n 2p "$work/err")" = "$usage" ] || fail "no usage line after the error"
# The whole help text is Japanese UTF-8 and names the per-user folder.
"$prog" --help | grep -q '~/.config/yamabuki' || fail "the help does not say where the settings go"
"$prog" --help | iconv -f UTF-8 -t UTF-8 >/dev/null || fail "the help is not UTF-8"

[ "$failed" -eq 0 ] || exit 1
echo "passed"
