#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/, then runs each one for a while
# over its seed corpus in tests/fuzz/corpus/<target>/.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS per target (default 5). New inputs the fuzzer finds go to
# build-fuzz/corpus/<target>/, never into the seed corpus; a failing input is
# saved as build-fuzz/crash-<target>-* and ends the script with an error.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
shift || true
bash scripts/setup.sh

launcher=()
if command -v ccache >/dev/null 2>&1; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$flags" \
  -DYB_BUILD_TESTS=OFF -DYB_BUILD_BENCH=OFF -DYB_BUILD_FUZZ=ON >/dev/null
cmake --build build-fuzz --target yb_fuzz

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for t in "${targets[@]}"; do
  work="build-fuzz/corpus/$t"
  mkdir -p "$work"
  echo "== $t: ${seconds}s"
  # Two folders: new inputs go to the first, the seeds are only read.
  "build-fuzz/tests/fuzz/$t" "$work" "tests/fuzz/corpus/$t" -max_total_time="$seconds" \
    -print_final_stats=1 -artifact_prefix="build-fuzz/crash-$t-" 2>"build-fuzz/$t.log" \
    || { tail -n 60 "build-fuzz/$t.log"; echo "fuzz target $t failed; input saved as build-fuzz/crash-$t-*"; exit 1; }
  grep -E '^stat::number_of_executed_units|^stat::new_units_added' "build-fuzz/$t.log" | sed "s/^/   /"
done
