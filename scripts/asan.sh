#!/usr/bin/env bash
# Builds the program and its unit and widget tests with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ and runs the tests there, leak
# checking included. Suppressions: tests/sanitizers/ (named third-party
# leaks only, each with its reason). Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# -O0: a sanitized test compiles in about half the time it takes at -O1;
# line tables (-g1) give the reports their files and lines.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug "${launcher[@]}" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined -fuse-ld=lld" \
  -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld -DYB_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan

supp="$(pwd)/tests/sanitizers"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:suppressions=$supp/ubsan.supp"
export QT_QPA_PLATFORM=offscreen
# The end-to-end tests run in the plain build only: under strict string
# checks the X keyboard library's keymap loading (strndup over a buffer
# without its terminator, in libxkbcommon-x11) stops the program at start.
# The package is made and checked from the plain build only.
ctest --test-dir build-asan --output-on-failure -LE 'e2e|package' "$@"
