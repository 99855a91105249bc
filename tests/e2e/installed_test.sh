#!/usr/bin/env bash
# The installed program: the Debian package unpacked into a scratch root
# that nobody may write, run by an unprivileged user (the machine's "nobody"
# when the test runs as root, the test's own user otherwise). It starts, a
# typed word is saved, the settings and the list files land in the user's
# configuration folder (filled from the installed defaults), the about box
# and the manual viewer come from the private library folder, and the
# viewer shows the installed manual page.
#   installed_test.sh PACKAGE_FOLDER VERSION (the one .deb in the folder)
debs=("$1"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one package in $1 (scripts/package.sh makes it)"; exit 1; }
source "$(dirname "$0")/lib.sh" "${debs[0]}" "$(dirname "$0")"
deb="$E2E_EXE"
version="$2"
for tool in dpkg-deb setpriv xclip; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done

# Everything the user touches lies under the test's folder, which that user
# must be able to reach.
chmod 755 "$E2E_WORK"
root="$E2E_WORK/root"
dpkg-deb -x "$deb" "$root" || { fail "the package could not be unpacked"; finish; }
prog="$root/usr/bin/yamabk30"
[ -x "$prog" ] || { fail "no program at usr/bin/yamabk30 in the package"; finish; }
# Read-only for everyone; for root the program's own rule holds: an
# installed program never writes its folders.
chmod -R a-w "$root"
find "$root" -printf '%P %s %T@\n' | sort >"$E2E_WORK/root-before.txt"

home="$E2E_WORK/home"
docs="$E2E_WORK/docs"
runtime="$E2E_WORK/runtime"
mkdir -p "$home" "$docs" "$runtime"
chmod 700 "$runtime"
if [ "$(id -u)" -eq 0 ]; then
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
    chown 65534:65534 "$home" "$docs" "$runtime"
else
    run_as=()
fi
# The command line needs no display.
out=$(env -i PATH=/usr/bin:/bin HOME="$home" "${run_as[@]}" "$prog" --version 2>&1)
[ "$out" = "yamabk30 (Yamabuki) $version" ] || fail "--version printed \"$out\""

start_xserver
doc="$docs/smoke.txt"
printf 'first line\r\n' >"$doc"
[ "$(id -u)" -eq 0 ] && chown 65534:65534 "$doc"

# The program as the user starts it: a clean environment, no configuration
# folder yet, XDG_CONFIG_HOME unset.
env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$runtime" LANG=C.UTF-8 \
    QT_QPA_PLATFORM=xcb "${run_as[@]}" "$prog" "$doc" >"$E2E_WORK/prog.stdout" 2>"$E2E_WORK/prog.stderr" &
PID=$!
main=$(wait_window 'smoke\.txt$') || { fail "the window did not come up"; cat "$E2E_WORK/prog.stderr"; finish; }
log "window $main: $(xdotool getwindowname "$main")"
config="$home/.config/yamabuki"
[ -d "$config" ] || fail "no configuration folder $config"
[ "$(stat -c %u "$config" 2>/dev/null)" = "$(stat -c %u "$home")" ] || fail "the configuration folder does not belong to the user"
for f in ymbkseek.txt ymbkkao.txt ymbktang.txt ymbkext.txt ymbktomo1.txt ymbktomo2.txt; do
    cmp -s "$config/$f" "$root/usr/share/yamabuki/$f" || fail "$f in the configuration folder is not the installed default"
done

# Type and save.
focus_window "$main"
click_at "$main" 400 200
xdotool key ctrl+Home
xdotool type --delay 60 'Hello '
sleep 0.3
xdotool key ctrl+s
# Backups are on and no backup folder is set: the program warns, then saves.
answer_box Return
[ "$BOX_TITLE" = 警告 ] || fail "expected the backup warning, got a box titled $BOX_TITLE"
sleep 0.5
[ "$(cat "$doc")" = "$(printf 'Hello first line\r\n')" ] || fail "the saved document is \"$(od -c "$doc" | head -2)\""

# A library is mapped from the private folder while its window is open.
library_mapped()
{
    grep -F "/$1.so" "/proc/$PID/maps" 2>/dev/null | awk '{ print $6 }' | sort -u
}

# Help, version information: the about box.
focus_window "$main"
open_menu h
xdotool key Down Down Return
about=$(wait_window '^製品名' 20) || fail "the about box did not open"
if [ -n "$about" ]; then
    mapped=$(library_mapped ymabt20)
    [ "$mapped" = "$root/usr/lib/yamabuki/ymabt20.so" ] || fail "ymabt20 was loaded from \"$mapped\""
    log "ymabt20 from $mapped"
    focus_window "$about"
    xdotool key Escape
    sleep 0.5
    xdotool getwindowname "$about" >/dev/null 2>&1 && { fail "the about box did not close"; xdotool windowclose "$about"; }
fi

# Help, HTML help: the viewer with the installed manual page, whose text is
# copied out of the viewer to compare.
focus_window "$main"
open_menu h
xdotool key Return
viewer=$(wait_window '^説明書：' 20) || fail "the manual viewer did not open"
if [ -n "$viewer" ]; then
    mapped=$(library_mapped ymweb10)
    [ "$mapped" = "$root/usr/lib/yamabuki/ymweb10.so" ] || fail "ymweb10 was loaded from \"$mapped\""
    focus_window "$viewer"
    sleep 0.5
    xdotool key ctrl+a ctrl+c
    sleep 0.3
    shown=$(xclip -o -selection clipboard 2>/dev/null | head -n 3)
    log "ymweb10 from $mapped; the viewer starts: $(head -n1 <<<"$shown")"
    title=$(iconv -f CP932 -t UTF-8 "$root/usr/share/yamabuki/yamabk_00.html" | sed -n 's:.*<h1>.*</a>\(.*\)</h1>.*:\1:p')
    [ -n "$title" ] || fail "no heading found in the installed manual page"
    grep -qF "$title" <<<"$shown" || fail "the viewer shows \"$shown\", not the manual page headed \"$title\""
    xdotool key Escape
    sleep 0.5
    xdotool getwindowname "$viewer" >/dev/null 2>&1 && { xdotool windowclose "$viewer"; sleep 0.5; }
fi

# Close through the menu: File, Exit. The settings go to the user's folder.
quit_through_menu "$main"
grep -v -e '^$' "$E2E_WORK/prog.stderr" | head -20
ini="$config/yamabk.ini"
if [ -f "$ini" ]; then
    tr -d '\r' <"$ini" | grep -qxF "0=$doc" || fail "the settings file has no history entry for $doc"
    tr -d '\r' <"$ini" | grep -qx 'WIDTH=[0-9]*' || fail "the settings file has no window width"
else
    fail "no settings file $ini"
fi
# Nothing was written into the installation.
find "$root" -printf '%P %s %T@\n' | sort >"$E2E_WORK/root-after.txt"
cmp -s "$E2E_WORK/root-before.txt" "$E2E_WORK/root-after.txt" \
    || { fail "the installation changed:"; diff "$E2E_WORK/root-before.txt" "$E2E_WORK/root-after.txt" | head; }
finish
