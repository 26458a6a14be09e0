#!/usr/bin/env bash
# Configures and builds the program as on a fresh machine that has only a
# C++ compiler, CMake and libncurses-dev: pkg-config is hidden (it is not on
# PATH) and with it libvterm, which the tests find only through pkg-config.
# The configure must still succeed, say that it leaves the tests out for want
# of pkg-config, naming no package that is installed (libvterm-dev is, where
# this runs), and the program it builds must run.
#
# Usage: check_bare_configure.sh SOURCE_DIR WORK_DIR [CMAKE [GENERATOR]]
set -euo pipefail

source_dir=$1
work=$2
cmake=${3:-cmake}
generator=${4:-}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/bin"
# A PATH of every program of this machine but pkg-config (and its
# target-prefixed names).
for dir in /usr/local/bin /usr/bin /bin; do
  [ -d "$dir" ] || continue
  for tool in "$dir"/*; do
    name=$(basename "$tool")
    case $name in *pkg-config*|pkgconf*) continue ;; esac
    [ -e "$work/bin/$name" ] || ln -s "$tool" "$work/bin/$name"
  done
done
export PATH=$work/bin
if command -v pkg-config >/dev/null; then fail "pkg-config is still on PATH"; fi
# Only the environment a fresh shell would give: nothing that points CMake at
# pkg-config or at the libraries' package files.
unset PKG_CONFIG PKG_CONFIG_PATH PKG_CONFIG_LIBDIR CMAKE_PREFIX_PATH

generator_args=()
if [ -n "$generator" ]; then generator_args=(-G "$generator"); fi
build=$work/build
# CMake looks for programs in the system's bin folders as well as on PATH;
# told to ignore those folders, it finds only what PATH holds.
ignored="/usr/local/bin;/usr/local/sbin;/usr/bin;/usr/sbin;/bin;/sbin"
"$cmake" -S "$source_dir" -B "$build" "${generator_args[@]}" -DCMAKE_IGNORE_PATH="$ignored" \
  >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "the configure failed without pkg-config"; }
message=$(grep 'not building' "$work/configure.log") ||
  { cat "$work/configure.log"; fail "the configure does not say what it leaves out"; }
grep -q 'the tests (no pkg-config, which finds libvterm' <<<"$message" ||
  fail "the configure does not say that the tests are left out for want of pkg-config: $message"
for installed in libvterm-dev libncurses-dev libgtest-dev libbenchmark-dev; do
  if dpkg -s "$installed" >/dev/null 2>&1 && grep -qF "$installed" <<<"$message"; then
    fail "the configure names $installed, which is installed: $message"
  fi
done
"$cmake" --build "$build" --target zentilo --parallel 4 >"$work/build.log" 2>&1 ||
  { tail -40 "$work/build.log"; fail "building the program without pkg-config"; }
answer=$("$build/zentilo" --version) || fail "the program built without pkg-config does not run"
case $answer in "zentilo "*) ;; *) fail "--version says '$answer'" ;; esac
echo "configured and built without pkg-config: $answer"
