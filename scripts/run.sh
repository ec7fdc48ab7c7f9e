#!/usr/bin/env bash
# Installs what is missing, builds what the suite needs to run (no tests,
# benchmarks or fuzz targets) and starts the editor; arguments go to the
# editor (pattern files to open).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
scripts/build.sh build -DVEK_TESTS=OFF -DVEK_BENCH=OFF -DVEK_FUZZ=OFF -DVEK_SANITIZE=OFF
exec build/bin/tarvex "$@"
