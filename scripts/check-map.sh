#!/usr/bin/env bash
# Checks that the README's map matches the tree: every folder the map names
# exists, every room (subfolder) of a folder the map lists rooms of is in the
# map, and every top folder's own README names each of its rooms. The map is
# read from the README, so renaming a folder only asks for its lines to follow.
#   scripts/check-map.sh [source folder]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

faults=0
fault() {
  echo "check-map: $*" >&2
  faults=$((faults + 1))
}

# The rooms of folder $1 that hold tracked files (untracked and build output
# do not count); every subfolder when this is no git checkout.
rooms() {
  if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    git ls-files -- "$1/" | awk -F/ -v depth="$(($(tr -cd / <<< "$1/" | wc -c) + 1))" \
      'NF > depth { print $depth }' | sort -u
  else
    find "$1" -mindepth 1 -maxdepth 1 -type d ! -name '.*' -printf '%f\n' | sort
  fi
}

# The top folders of the "What is here" table: `name/` in its first column.
table_folders=$(sed -n '/^## What is here/,/^## /p' README.md |
  grep -o '^| [^|]*' | grep -o '`[A-Za-z0-9_.-]*/`' | tr -d '`' || true)
# The rooms of the "Inside the big folders" block: lines that start with a path.
map_rooms=$(sed -n '/^## Inside the big folders/,/^## /p' README.md |
  grep -oE '^[A-Za-z0-9_.-]+/[A-Za-z0-9_./-]+/' || true)

[ -n "$table_folders" ] || fault "README.md: no folders found in \"What is here\""
[ -n "$map_rooms" ] || fault "README.md: no rooms found in \"Inside the big folders\""

for folder in $table_folders $map_rooms; do
  [ -d "$folder" ] || fault "README.md names $folder, which does not exist"
done

# A folder with rooms in the map has every room there.
for top in $(sed 's#/.*##' <<< "$map_rooms" | sort -u); do
  for room in $(rooms "$top"); do
    grep -qxF "$top/$room/" <<< "$map_rooms" || fault "README.md: $top/$room/ is missing from the map"
  done
done

# A top folder's README names each of its rooms as `room/`.
for readme in */README.md; do
  top=${readme%/README.md}
  for room in $(rooms "$top"); do
    grep -qF "\`$room/\`" "$readme" || fault "$readme does not name its room $room/"
  done
done

[ "$faults" -eq 0 ] || exit 1
echo "check-map: the map and the folder READMEs match the tree"
