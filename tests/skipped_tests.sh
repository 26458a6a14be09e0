#!/usr/bin/env bash
# Lists the tests of the last ctest run that did not run, one a line as
# "name: reason". The names come from ctest's own summary (its output, saved
# in CTEST_OUTPUT), the reasons from the test's output in the build's
# LastTest.log: the message after GoogleTest's "Skipped", or what follows
# "skipped: " in a script's output.
#
# Usage: skipped_tests.sh CTEST_OUTPUT BUILD_DIR
set -euo pipefail

ctest_output=$1
log=$2/Testing/Temporary/LastTest.log

# "  12 - name (Skipped)" under "The following tests did not run:".
names=$(sed -n '/^The following tests did not run:/,/^$/ s/^[[:space:]]*[0-9]* - \(.*\) (\(Skipped\|Disabled\|Not Run\))$/\1/p' \
  "$ctest_output")
[ -n "$names" ] || exit 0
[ -f "$log" ] || log=/dev/null

awk -v names="$names" '
  /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); test = $0; reason = ""; after_gtest = 0; output = 0; next }
  test != "" && /^Output:$/ { output = 1; next }
  !output { next }
  /^<end of output>$/ { if (reason != "") reasons[test] = reason; test = ""; output = 0; next }
  / Skipped$/ { after_gtest = 1; next }
  after_gtest && $0 != "" { if (reason == "") reason = $0; after_gtest = 0; next }
  reason == "" && tolower($0) ~ /skipped: / { line = $0; sub(/.*[Ss]kipped: /, "", line); reason = line }
  END {
    count = split(names, list, "\n")
    for (i = 1; i <= count; i++) {
      why = (list[i] in reasons) ? reasons[list[i]] : "no reason in its output"
      print list[i] ": " why
    }
  }' "$log"
