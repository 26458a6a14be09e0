#!/usr/bin/env bash
# Builds the Debian package in a scratch build configured for /usr, checks
# its fields and the files it holds, unpacks it, runs the unpacked program and
# watches where it looks for its help text, and has lintian check it. Also
# checks that a build for another prefix refuses to make the package. Exits
# 77 (skipped) when the Debian tools it needs are missing.
#
# Usage: check_package.sh SOURCE_DIR WORK_DIR [CMAKE [GENERATOR]]
set -euo pipefail

source_dir=$1
work=$2
cmake=${3:-cmake}
generator=${4:-}
cpack="$(dirname "$cmake")/cpack"
[ -x "$cpack" ] || cpack=cpack

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in dpkg-deb dpkg-shlibdeps lintian strace script gzip; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (Debian packages dpkg-dev, lintian, strace)"
    exit 77
  fi
done

generator_args=()
if [ -n "$generator" ]; then generator_args=(-G "$generator"); fi

rm -rf "$work"
mkdir -p "$work"
build=$work/build
"$cmake" -S "$source_dir" -B "$build" "${generator_args[@]}" -DCMAKE_INSTALL_PREFIX=/usr \
  -DZENTILO_TESTS=OFF -DZENTILO_BENCHMARKS=OFF >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "configuring the scratch build"; }
"$cmake" --build "$build" --target package --parallel 4 >"$work/package.log" 2>&1 ||
  { cat "$work/package.log"; fail "the package target"; }

arch=$(dpkg --print-architecture)
debs=("$build"/zentilo_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one zentilo_*.deb, found: ${debs[*]}"
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
[ "$(basename "$deb")" = "zentilo_${version}_${arch}.deb" ] ||
  fail "the package is called $(basename "$deb"), not zentilo_${version}_${arch}.deb"

# The fields that make it a game with its library dependencies worked out.
[ "$(dpkg-deb -f "$deb" Package)" = zentilo ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "architecture"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section: $(dpkg-deb -f "$deb" Section)"
dpkg-deb -f "$deb" Depends | grep -q 'libc6 (>=' || fail "no libc6 dependency: $(dpkg-deb -f "$deb" Depends)"
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"

# Exactly these files: none of the plain install's (bin/, the uncompressed
# manual page) and nothing outside /usr.
expected="./usr/games/zentilo
./usr/share/doc/zentilo/README.md
./usr/share/doc/zentilo/changelog.gz
./usr/share/doc/zentilo/copyright
./usr/share/man/man6/zentilo.6.gz
./usr/share/zentilo/zentilo.txt"
files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
[ "$files" = "$expected" ] || fail "the package holds
$files
instead of
$expected"

root=$work/root
dpkg-deb -x "$deb" "$root"
answer=$("$root/usr/games/zentilo" --version) || fail "the unpacked program's --version failed"
[ "$answer" = "zentilo $version" ] || fail "--version says '$answer', the package is $version"
# Where the program looks for its help text when the current directory has
# none: started in an empty directory in a pseudo-terminal, with the keys
# that run the menu's Apua!!! (nine Downs as 'P', then Enter), under strace.
# Its path must be the one the package put the help text in. (Without that
# file on this machine the program then stops with status 2; with it, it
# waits on the help page until the timeout. Either way the open is logged.)
mkdir "$work/empty"
(cd "$work/empty" && printf 'PPPPPPPPP\r' | timeout 20 script -qec \
  "strace -e trace=open,openat -o '$work/open.log' '$root/usr/games/zentilo'" /dev/null >/dev/null 2>&1) || true
grep -qF '"/usr/share/zentilo/zentilo.txt"' "$work/open.log" ||
  { grep zentilo "$work/open.log" || true; fail "the program does not look for its help text in /usr/share/zentilo"; }
cmp -s "$source_dir/zentilo.txt" "$root/usr/share/zentilo/zentilo.txt" || fail "the packaged help text differs"
manual=$(gzip -dc "$root/usr/share/man/man6/zentilo.6.gz") || fail "the manual page is no gzip file"
grep -q '^\.TH ZENTILO 6' <<<"$manual" || fail "the manual page is not a section 6 page"
grep -qF /usr/share/zentilo/zentilo.txt <<<"$manual" || fail "the manual page does not name the installed help text"
if grep -q '@[A-Z_]*@' <<<"$manual"; then fail "the manual page has unconfigured @NAMES@"; fi

# lintian: no errors; warnings are shown but pass.
lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>&1) || true
echo "lintian:"
echo "$lintian_out"
if grep -q '^E:' <<<"$lintian_out"; then fail "lintian reports errors"; fi

# A build for /usr/local must not make a package whose program looks for its
# help text outside it; cpack reads the check before it builds or installs
# anything, so a configure is all this needs.
other=$work/build-usr-local
"$cmake" -S "$source_dir" -B "$other" "${generator_args[@]}" -DCMAKE_INSTALL_PREFIX=/usr/local \
  -DZENTILO_TESTS=OFF -DZENTILO_BENCHMARKS=OFF >"$work/configure-usr-local.log" 2>&1 ||
  { cat "$work/configure-usr-local.log"; fail "configuring the /usr/local build"; }
if (cd "$other" && "$cpack" --config CPackConfig.cmake) >"$work/cpack-usr-local.log" 2>&1; then
  fail "cpack made a package from a build for /usr/local"
fi
grep -q 'looks for it in /usr/local/share/zentilo' "$work/cpack-usr-local.log" ||
  { cat "$work/cpack-usr-local.log"; fail "cpack failed for another reason than the prefix"; }
if compgen -G "$other/*.deb" >/dev/null; then fail "a package was left in the /usr/local build"; fi

echo "package $(basename "$deb") checked"
