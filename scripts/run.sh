#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor with the file named
# on the command line. Without a display it runs under a virtual X server and
# writes a screenshot of the window instead.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/build.sh >/dev/null
args=()
for a in "$@"; do
  case "$a" in
    /*) args+=("$a") ;;
    *) if [ -e "$OLDPWD/$a" ] 2>/dev/null; then args+=("$(cd "$OLDPWD" && realpath -- "$a")"); else args+=("$a"); fi ;;
  esac
done
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/yamabk30 "${args[@]}"
fi
shot="$here/build/screenshot.png"
xvfb-run -a -s "-screen 0 1280x800x24" build/yamabk30_screenshot "$shot" "${args[@]}"
echo "No display: the window was drawn on a virtual screen and saved to $shot"
