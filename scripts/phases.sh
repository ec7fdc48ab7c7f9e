# Timing of the phases of a script, and the compiler cache's share of its
# compiles. Sourced: phase NAME COMMAND... runs one phase and keeps its time.

phase_lines=()

phase() {
  local name=$1
  shift
  local start=$SECONDS
  echo "== $name"
  "$@"
  phase_lines+=("$(printf '%-16s %5d s' "$name" $((SECONDS - start)))")
}

print_phases() {
  echo "== time per phase"
  printf '%s\n' "${phase_lines[@]}"
  printf '%-16s %5d s\n' "total" "$SECONDS"
}

# "hits misses" of the compiler cache so far, or nothing without ccache.
cache_counts() {
  command -v ccache > /dev/null || return 0
  ccache --print-stats | awk '
    $1 == "direct_cache_hit" || $1 == "preprocessed_cache_hit" { hits += $2 }
    $1 == "cache_miss" { misses += $2 }
    END { print hits + 0, misses + 0 }'
}

# Prints the compiler cache's hits and misses since cache_counts gave $1.
print_cache_hits() {
  local before=$1 after
  after=$(cache_counts)
  [ -n "$before" ] && [ -n "$after" ] || return 0
  read -r hits0 misses0 <<< "$before"
  read -r hits1 misses1 <<< "$after"
  local hits=$((hits1 - hits0)) misses=$((misses1 - misses0))
  local total=$((hits + misses))
  [ "$total" -gt 0 ] || { echo "compiler cache: no compiles"; return 0; }
  echo "compiler cache: $hits of $total compiles hit ($((100 * hits / total)) %)"
}
