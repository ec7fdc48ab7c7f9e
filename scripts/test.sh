#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a plain build
# (the one the run command and the benchmarks use), once in a clang build under
# AddressSanitizer and UndefinedBehaviorSanitizer whose code also carries
# libFuzzer's instrumentation, and the fuzz targets of that build over their
# seed inputs, side by side. Prints how long each phase took and how many
# compiles the compiler cache answered.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/phases.sh

trap print_phases EXIT
phase "install" scripts/setup.sh
cache_before=$(cache_counts)
trap 'print_phases; print_cache_hits "$cache_before"' EXIT

jobs=$(nproc)

# The run command builds the same folder without tests: switch them back on.
phase "plain build" scripts/build.sh build -DVEK_TESTS=ON -DVEK_BENCH=ON
phase "plain tests" ctest --test-dir build --output-on-failure -j "$jobs"

# clang's precompiled headers hold absolute paths and a time stamp, so every
# object built with them would miss the cache in another clone: none here.
phase "sanitizer build" scripts/build.sh build-check -DVEK_SANITIZE=ON -DVEK_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
phase "sanitizer tests" env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$(realpath scripts/lsan.supp)" \
  ctest --test-dir build-check --output-on-failure -j "$jobs"

phase "fuzzing" scripts/fuzz.sh build-check 20
