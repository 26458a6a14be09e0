#!/usr/bin/env bash
# The layer check against small trees made for each case: a tree that keeps
# the rules passes; each way of breaking them fails and names the file.
#
# check_layers_test.sh CHECK_SCRIPT
set -euo pipefail
check=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A tree of two layers (commands over sim), a program file, and a test
# folder that links only sim; then the case's one file written over it.
make_tree() {
  local tree=$1
  mkdir -p "$tree"/src/{sim,commands} "$tree"/tests/sim "$tree"/bench/micro "$tree"/fuzz
  echo '#pragma once' >"$tree/src/sim/world.h"
  printf '#include "sim/world.h"\n' >"$tree/src/commands/step.h"
  printf '#include "commands/step.h"\n#include "sim/world.h"\n' >"$tree/src/main.cpp"
  printf '#include "sim/world.h"\n#include "fresh_run.h"\n' >"$tree/tests/sim/step_test.cpp"
  printf '#include "commands/step.h"\n' >"$tree/bench/micro/step_bench.cpp"
  printf '#include "commands/step.h"\n' >"$tree/fuzz/step_fuzz.cpp"
  cat >"$tree/table.txt" <<'TABLE'
# a comment line
layer sim 
layer commands sim
user src/main.cpp commands sim
user tests/sim sim
user bench/micro commands sim
TABLE
}

failures=0
# expect CASE WANT FILE CONTENT [MESSAGE]: WANT is pass or fail; a failing
# case must print MESSAGE.
expect() {
  local name=$1 want=$2 file=$3 content=$4 message=${5:-}
  local tree=$scratch/$name out status=0
  make_tree "$tree"
  if [ -n "$file" ]; then
    mkdir -p "$(dirname "$tree/$file")"
    printf '%s\n' "$content" >"$tree/$file"
  fi
  out=$("$check" "$tree" "$tree/table.txt" 2>&1) || status=$?
  if [ "$want" = pass ] && [ $status -ne 0 ]; then
    echo "FAIL $name: the check refused a tree that keeps the rules:"; echo "$out"; failures=$((failures + 1))
  elif [ "$want" = fail ] && { [ $status -eq 0 ] || ! grep -qF -- "$message" <<<"$out"; }; then
    echo "FAIL $name: wanted a refusal naming \"$message\", got status $status:"; echo "$out"; failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

expect clean pass "" ""
expect quoted_upward_include fail src/commands/step.cpp \
  '#include "../terminal/terminal_output.h"' 'src/commands/step.cpp: #include "../terminal/terminal_output.h" climbs'
expect angled_upward_include fail src/commands/step.cpp '#include <../sim/world.h>' 'src/commands/step.cpp:'
expect upward_include_inside_a_path fail src/sim/rule.cpp '#include "sim/../commands/step.h"' 'src/sim/rule.cpp:'
expect upward_include_in_main fail src/main.cpp '#include "../src/sim/world.h"' 'src/main.cpp:'
expect upward_include_in_a_test fail tests/sim/other_test.cpp '#include "../../src/commands/step.h"' \
  'tests/sim/other_test.cpp:'
expect upward_include_in_a_benchmark fail bench/pty/figures.cpp '#include "../micro/x.h"' 'bench/pty/figures.cpp:'
expect upward_include_in_a_fuzz_target fail fuzz/step_fuzz.cpp '#include "../src/sim/world.h"' 'fuzz/step_fuzz.cpp:'
expect a_layer_above fail src/sim/world.cpp '#include "commands/step.h"' \
  'src/sim/world.cpp: sim includes commands, which is not below it'
expect no_layer_at_all fail src/commands/step.cpp '#include "widgets/button.h"' 'src/commands/step.cpp: includes widgets/'
expect a_test_past_its_link fail tests/sim/painting_test.cpp '#include "commands/step.h"' \
  'tests/sim/painting_test.cpp: includes commands, which its target does not link'
expect a_folder_that_is_no_layer fail src/program/x.h '' 'src/program is no layer of the table'
expect a_test_folder_of_its_own pass tests/sim/fresh_run.h '#include "support/fixture.h"'
expect an_include_of_its_own_folder pass src/commands/loop.cpp '#include "commands/step.h"'
expect unbuilt_code_is_named pass fuzz/other_fuzz.cpp '#include "commands/step.h"'

[ $failures -eq 0 ] && echo "the layer check refuses each broken tree and passes the sound one"
exit $((failures > 0))
