#!/usr/bin/env bash
# Installs what is missing, builds, and starts the suite's main job: the editor.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh build

if [ -x build/bin/tarvex ]; then
  exec build/bin/tarvex "$@"
fi

echo "The editor (tarvex) is not built yet. What exists so far is the foundation:"
echo "the platform layer, the language dictionary and the machine-type base."
echo "Running their tests instead:"
exec ctest --test-dir build --output-on-failure -j "$(nproc)"
