#!/usr/bin/env bash
# Builds the Debian package of the program into build/package/ with CPack,
# from the build tree of scripts/build.sh (which runs first unless --built
# says the tree is up to date), and prints the package's path.
#
#   bash scripts/package.sh [--built]
#
# YB_BUILD_DIR names another build tree (the tests pass their own). Install
# the package with `sudo apt install ./build/package/yamabuki_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
tree="${YB_BUILD_DIR:-build}"
if [ "${1:-}" != "--built" ]; then
  bash scripts/build.sh >/dev/null
fi
rm -rf "$tree/package"
# CPack installs from the finished tree into a staging folder of its own and
# strips the binaries there; nothing is compiled again.
cpack --config "$tree/CPackConfig.cmake" >"$tree/package.log" 2>&1 || { cat "$tree/package.log"; exit 1; }
ls "$tree"/package/*.deb
