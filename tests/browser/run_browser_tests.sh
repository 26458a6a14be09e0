#!/usr/bin/env bash
# Builds the browser version of the program with Emscripten and runs its
# end-to-end tests in headless Chromium. Exits 77 (skipped) when Emscripten,
# Chromium, Node or npm are missing. The page's npm packages are installed in
# the build tree by the configure, and the tests run from a copy beside them,
# so nothing is written into web/.
#
#   run_browser_tests.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
source_dir=$(cd "${1:?source folder}" && pwd)
build_dir=${2:?build folder for the browser build}

skip() { echo "browser tests skipped: $*"; exit 77; }
command -v emcmake >/dev/null && command -v emcc >/dev/null || skip "no Emscripten (apt install emscripten node-acorn)"
command -v node >/dev/null || skip "no node"
chromium=${ZENTILO_CHROMIUM:-$(command -v chromium || command -v chromium-browser || echo /usr/bin/chromium)}
[ -x "$chromium" ] || skip "no Chromium at $chromium (apt install chromium)"
# The page's npm packages, as the lock file pins them, in the build tree
# (the configure would install them too, but fail rather than skip).
npm_dir=$build_dir/npm-packages
stamp=$npm_dir/node_modules/.zentilo-lock-sha256
lock_hash=$(sha256sum "$source_dir/web/package-lock.json" | cut -d' ' -f1)
if [ "$(cat "$stamp" 2>/dev/null)" != "$lock_hash" ]; then
  command -v npm >/dev/null || skip "no npm for the page's packages"
  mkdir -p "$npm_dir"
  cp "$source_dir/web/package.json" "$source_dir/web/package-lock.json" "$npm_dir/"
  (cd "$npm_dir" && npm ci --no-audit --no-fund) || skip "npm ci in $npm_dir failed (is the npm registry reachable?)"
  echo "$lock_hash" >"$stamp"
fi

# Debian's Emscripten runs its JavaScript tools on the system Node, which
# finds acorn only here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
mkdir -p "$build_dir"
emcmake cmake -S "$source_dir" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >"$build_dir.configure.log" 2>&1 \
  || { cat "$build_dir.configure.log"; exit 1; }
cmake --build "$build_dir" -j"$(nproc)"

# The tests, fresh from the source tree, beside the packages they import.
rm -rf "$npm_dir/test" "$npm_dir/bench" "$npm_dir/tools"
cp -r "$source_dir/web/test" "$source_dir/web/bench" "$source_dir/web/tools" "$npm_dir/"

export ZENTILO_WEB_DIR="$build_dir/web"
export ZENTILO_SOURCE_DIR="$source_dir"
export ZENTILO_ARTIFACT_DIR="$build_dir/browser-test-artifacts"
export ZENTILO_CHROMIUM="$chromium"
cd "$npm_dir"
# One line, not a stack trace in every test, when Chromium cannot start.
node test/chromium_check.mjs
# Each file drives a Chromium of its own; two at a time keep the machine free
# enough for the tests that watch the blink and the loop.
node --test --test-concurrency=2 --test-reporter=spec test/*_test.mjs
echo "screenshot of the first screen: $ZENTILO_ARTIFACT_DIR/first-screen.png"
