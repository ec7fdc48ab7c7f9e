#!/usr/bin/env bash
# Installs what is missing, builds what the suite needs to run, and compiles
# the sample swatch with the compile program; arguments go to pellok3.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh build -DVEK_TESTS=OFF -DVEK_BENCH=OFF -DVEK_FUZZ=OFF -DVEK_SANITIZE=OFF

sample=build/sample
rm -rf "$sample"
mkdir -p "$sample"
cp samples/jersey-cable/* "$sample"/
build/bin/pellok3 FILE="$PWD/$sample/SWATCH.BMP" QUIET=1 LANGUAGE=english "$@"
echo "The machine files of the sample swatch are in $PWD/$sample:"
ls -l "$sample"
