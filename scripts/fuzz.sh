#!/usr/bin/env bash
# Runs every fuzz target of a VEK_FUZZ build for a few seconds from its seeds,
# as many targets at once as there are cores:
# scripts/fuzz.sh <build folder> [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."

folder=$1
seconds=${2:-60}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$(realpath "$folder")/fuzz-findings"
mkdir -p "$findings"

# One target: copies its seeds into a fresh corpus and fuzzes. A finding's
# input is kept in the findings folder and the end of its log is printed.
fuzz_one() {
  local target=$1 seconds=$2 work=$3 findings=$4
  local name corpus
  name=$(basename "$target")
  corpus="$work/$name"
  mkdir -p "$corpus"
  local seeds="fuzz/seeds/${name#fuzz_}"
  [ -d "$seeds" ] && cp -r "$seeds"/. "$corpus"/
  if (cd "$work" && "$target" -max_total_time="$seconds" -print_final_stats=0 \
        -artifact_prefix="$findings/$name-" "$corpus" > "$corpus.log" 2>&1); then
    echo "$name: ${seconds}s, no finding"
  else
    echo "$name: FAILED (input kept in $findings)"
    tail -n 40 "$corpus.log"
    return 1
  fi
}
export -f fuzz_one
export LSAN_OPTIONS="suppressions=$(realpath scripts/lsan.supp)${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

targets=()
for target in "$folder"/fuzz/fuzz_*; do
  [ -f "$target" ] && [ -x "$target" ] && targets+=("$(realpath "$target")")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $folder/fuzz" >&2; exit 1; }

printf '%s\n' "${targets[@]}" |
  xargs -P "$(nproc)" -I{} bash -c 'fuzz_one "$1" "$2" "$3" "$4"' _ {} "$seconds" "$work" "$findings"
