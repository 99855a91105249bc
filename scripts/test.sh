#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless: the unit,
# widget and end-to-end tests; the same unit and widget tests built with
# AddressSanitizer and UndefinedBehaviorSanitizer (scripts/asan.sh); and each
# fuzz target for a few seconds over its corpus (scripts/fuzz.sh).
# Arguments go to the first ctest run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/check_layers.sh
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j2 "$@"
bash scripts/asan.sh -j2
bash scripts/fuzz.sh 5
