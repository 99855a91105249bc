#!/usr/bin/env bash
# Checks that every source of src/core compiles for Windows: a syntax-only
# pass of the MinGW cross compiler (installed by scripts/setup.sh) over each
# file, so that no POSIX call slips past the file-access interface.
set -euo pipefail
cd "$(dirname "$0")/.."
cxx=x86_64-w64-mingw32-g++-posix
if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "$cxx is missing: run scripts/setup.sh" >&2
  exit 1
fi
failed=0
for src in src/core/*.cpp; do
  if ! "$cxx" -std=c++20 -fsyntax-only -Wall -Wextra -Wno-unused-parameter -Isrc "$src"; then
    echo "does not compile for Windows: $src" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "src/core compiles for Windows ($(ls src/core/*.cpp | wc -l) files)"
exit "$failed"
