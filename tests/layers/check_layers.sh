#!/usr/bin/env bash
# Each folder under src/ may include only its own headers and those of the
# layers below it; the build's include paths enforce the same, this says
# which include broke the rule and where.
set -euo pipefail
# The argument is the source tree; by default the one this script is in.
src="${1:-$(dirname "$0")/../..}/src"

declare -A allowed=(
  [console]=""
  [sim]=""
  [files]=""
  [terminal]="console"
  [savefiles]="files sim"
  [screen]="console sim"
  [commands]="screen savefiles files sim console"
  [program]="commands screen files sim console"
  [browser]="program terminal files console sim"
)

status=0
for layer in "${!allowed[@]}"; do
  [ -d "$src/$layer" ] || { echo "missing layer folder: src/$layer"; status=1; continue; }
  while IFS= read -r line; do
    file=${line%%:*}
    included=$(sed -E 's/.*#include "([a-z_]+)\/.*/\1/' <<<"$line")
    [ "$included" = "$layer" ] && continue
    if ! grep -qw -- "$included" <<<"${allowed[$layer]}"; then
      echo "${file#"$src"/}: $layer includes $included, which is not below it"
      status=1
    fi
  done < <(grep -H '#include "[a-z_]*/' "$src/$layer"/*.h "$src/$layer"/*.cpp 2>/dev/null || true)
done
for folder in "$src"/*/; do
  name=$(basename "$folder")
  [ -n "${allowed[$name]+set}" ] || { echo "src/$name is no known layer"; status=1; }
done
[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
