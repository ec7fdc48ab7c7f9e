#!/usr/bin/env bash
# Installs what is missing, builds, and starts the suite's main job: the editor.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh build

if [ -x build/bin/tarvex ]; then
  exec build/bin/tarvex "$@"
fi

# Until the editor exists, the main job is the compile of the sample swatch.
sample=build/sample
rm -rf "$sample"
mkdir -p "$sample"
cp samples/jersey-cable/* "$sample"/
echo "The editor (tarvex) is not built yet: compiling the sample swatch instead."
build/bin/pellok3 FILE="$PWD/$sample/SWATCH.BMP" QUIET=1 LANGUAGE=english "$@"
echo "The machine files of the sample swatch are in $PWD/$sample:"
ls -l "$sample"
