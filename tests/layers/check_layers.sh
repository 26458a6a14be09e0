#!/usr/bin/env bash
# Every include points down the layer table that the build writes
# (cmake/layers.cmake): a folder under src/ includes only its own headers and
# those of the layers its row names; a program, test, benchmark or fuzz
# target's code only the layers its target links. No include anywhere climbs
# with "..", which would reach round the include folders the build gives each
# library. The include folders stop the rest at compile time; this says which
# include broke the rule and where.
#
# check_layers.sh SOURCE_TREE LAYER_TABLE
set -euo pipefail
root=$1
table=$2
[ -r "$table" ] || { echo "no layer table at $table: configure the build first"; exit 1; }

declare -A allowed=() kind=()
while read -r what name rest; do
  case $what in
    layer | user)
      allowed[$name]=$rest
      kind[$name]=$what
      ;;
  esac
done <"$table"

status=0
fail() {
  echo "$1"
  status=1
}

# The C++ files of a folder (or the one file), as paths from the root.
sources() {
  (cd "$root" && find "$1" \( -name '*.h' -o -name '*.cpp' \) -type f 2>/dev/null | sort)
}

# The folder names of a file's quoted includes: "sim/world.h" gives sim; a
# bare "file.h" of the same folder gives nothing.
included_folders() {
  sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([a-z_]+)\/.*/\1/p' "$root/$1"
}

# No include, quoted or angled, has a ".." step.
for tree in src tests bench fuzz; do
  while IFS= read -r file; do
    while IFS= read -r line; do
      fail "$file: $line climbs out of its folder; include the header by its layer's name"
    done < <(grep -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([^">]*/)?\.\.(/|[">])' "$root/$file" || true)
  done < <(sources "$tree")
done

# Each file includes only the layers its row allows. A folder name that is
# no layer (tests/support, a test's own folder) is the tests' own business.
# check PATH ROW [LAYER]: the files of PATH, by the row named ROW; LAYER is
# the layer the files belong to, if they are a layer's.
check() {
  local path=$1 row=$2 own=${3:-} file included
  while IFS= read -r file; do
    while IFS= read -r included; do
      [ "$included" = "$own" ] && continue
      if [ "${kind[$included]:-}" != layer ]; then
        [ -n "$own" ] && fail "$file: includes $included/, which is no layer"
        continue
      fi
      grep -qw -- "$included" <<<"${allowed[$row]}" && continue
      if [ -n "$own" ]; then
        fail "$file: $own includes $included, which is not below it"
      else
        fail "$file: includes $included, which its target does not link"
      fi
    done < <(included_folders "$file")
  done < <(sources "$path")
}

for name in "${!kind[@]}"; do
  if [ "${kind[$name]}" = layer ]; then
    if [ -d "$root/src/$name" ]; then check "src/$name" "$name" "$name"; else fail "missing layer folder: src/$name"; fi
  else
    check "$name" "$name"
  fi
done

for folder in "$root"/src/*/; do
  name=$(basename "$folder")
  [ "${kind[$name]:-}" = layer ] || fail "src/$name is no layer of the table"
done

# Code that this build does not compile (a benchmark or fuzz target left out)
# has no row; its includes were checked for ".." steps only.
for folder in src/main.cpp $(cd "$root" && find tests bench fuzz -name '*.cpp' -printf '%h\n' | sort -u); do
  covered=no
  for name in "${!kind[@]}"; do
    [ "${kind[$name]}" = user ] || continue
    case $folder/ in "$name"/*) covered=yes ;; esac
    case $name in "$folder" | "$folder"/*) covered=yes ;; esac
  done
  [ $covered = yes ] || echo "$folder: not built here; checked for \"..\" includes only"
done

[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
