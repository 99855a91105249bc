#!/usr/bin/env bash
# Configures and builds everything into build/ (tests and benchmarks included).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
# A compiler cache, where the machine has one, makes rebuilds cheap.
launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
# Line tables (-g1) are all a backtrace or a profile needs, and compile much
# faster than full debug information; lld links the many test programs in
# half the time.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld \
  -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld >/dev/null
cmake --build build
