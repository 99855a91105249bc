#!/usr/bin/env bash
# Builds the Debian package of the program into build/package/ with CPack,
# from the build tree of scripts/build.sh (which runs first unless --built
# says build/ is up to date), and prints the package's path.
#
#   bash scripts/package.sh [--built]
#
# Install it with `apt install ./build/package/yamabuki_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--built" ]; then
  bash scripts/build.sh >/dev/null
fi
rm -rf build/package
# CPack installs from the finished tree into a staging folder of its own and
# strips the binaries there; nothing is compiled again.
cpack --config build/CPackConfig.cmake >build/package.log 2>&1 || { cat build/package.log; exit 1; }
ls build/package/*.deb
