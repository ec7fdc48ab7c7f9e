#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a plain build,
# once under AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz
# targets over their seed inputs with libFuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh

jobs=$(nproc)

scripts/build.sh build -DVEK_BENCH=ON
ctest --test-dir build --output-on-failure -j "$jobs"

scripts/build.sh build-asan -DVEK_SANITIZE=ON
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

scripts/build.sh build-fuzz -DVEK_FUZZ=ON -DVEK_TESTS=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
scripts/fuzz.sh build-fuzz 20
