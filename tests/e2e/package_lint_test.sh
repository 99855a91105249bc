#!/usr/bin/env bash
# The Debian package: the files it installs and where, the icon's rendered
# sizes, and what desktop-file-validate, appstreamcli and lintian say of it
# (no errors; lintian's warnings are shown).
#   package_lint_test.sh PACKAGE_FOLDER (the one .deb in it is checked)
set -uo pipefail
debs=("$1"/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one package in $1 (scripts/package.sh makes it)"; exit 1; }
deb="$(realpath "${debs[0]}")"
work="$(mktemp -d "${TMPDIR:-/tmp}/yb_lint_XXXXXX")"
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
for tool in dpkg-deb desktop-file-validate appstreamcli lintian file; do
    command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh installs it)"; exit 1; }
done

dpkg-deb -x "$deb" "$work/root" || { echo "the package could not be unpacked"; exit 1; }
cd "$work/root" || exit 1
id=jp.hotarusoft.yamabuki
expected=(
    usr/bin/yamabk30
    usr/lib/yamabuki/ymabt20.so usr/lib/yamabuki/ymweb10.so usr/lib/yamabuki/ymfol1.so
    usr/share/yamabuki/readme09.txt usr/share/yamabuki/yamabk_00.html
    usr/share/yamabuki/yamabk_etc1.html usr/share/yamabuki/yamabk_etc2.html
    usr/share/yamabuki/ymbkseek.txt usr/share/yamabuki/ymbkkao.txt usr/share/yamabuki/ymbktang.txt
    usr/share/yamabuki/ymbkext.txt usr/share/yamabuki/ymbktomo1.txt usr/share/yamabuki/ymbktomo2.txt
    "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml"
    "usr/share/icons/hicolor/scalable/apps/$id.svg"
    usr/share/man/man1/yamabk30.1.gz usr/share/doc/yamabuki/copyright usr/share/doc/yamabuki/changelog.gz
)
for f in "${expected[@]}"; do
    [ -f "$f" ] || fail "the package lacks $f"
done
for size in 16 22 24 32 48 64 128 256; do
    png="usr/share/icons/hicolor/${size}x${size}/apps/$id.png"
    file -b "$png" 2>/dev/null | grep -q "^PNG image data, $size x $size," || fail "$png is not a $size x $size PNG"
done
# The program runs from the package's own folders only: nothing beside it,
# and no library in a search path.
[ "$(ls usr/bin)" = yamabk30 ] || fail "usr/bin holds more than the program: $(ls usr/bin)"
find usr/lib -maxdepth 1 -type f | grep -q . && fail "libraries directly in usr/lib"
grep -q '^Exec=yamabk30 -- %f$' "usr/share/applications/$id.desktop" || fail "the desktop entry does not start yamabk30 with a file"
grep -q '^MimeType=text/plain;$' "usr/share/applications/$id.desktop" || fail "the desktop entry is not for text/plain"

echo "== desktop-file-validate"
desktop-file-validate "usr/share/applications/$id.desktop" || fail "desktop-file-validate"
echo "== appstreamcli validate"
appstreamcli validate --no-net --pedantic "usr/share/metainfo/$id.metainfo.xml" || fail "appstreamcli validate"
echo "== lintian"
# Run as root here (CI), lintian asks for a user: the check reads only the
# package file.
lintian --allow-root --fail-on error "$deb" || fail "lintian reports errors"

[ "$failed" -eq 0 ] || exit 1
echo "passed"
