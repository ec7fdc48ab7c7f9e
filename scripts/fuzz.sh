#!/usr/bin/env bash
# Runs every fuzz target of a VEK_FUZZ build for a few seconds from its seeds:
# scripts/fuzz.sh <build folder> [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."

folder=$1
seconds=${2:-60}
status=0
for target in "$folder"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus=$(mktemp -d)
  seeds="fuzz/seeds/${name#fuzz_}"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  echo "== $name (${seconds}s)"
  if ! "$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus" > "$corpus.log" 2>&1; then
    tail -n 40 "$corpus.log"
    status=1
  fi
  rm -rf "$corpus" "$corpus.log"
done
exit $status
