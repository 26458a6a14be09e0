#!/usr/bin/env bash
# Builds the Debian package from debian/, as a Debian maintainer would
# (dpkg-buildpackage -us -uc -b, in a copy of the source tree), checks its
# fields and the files it holds, unpacks it, runs the unpacked program and
# watches where it looks for its help text. Then makes the source package
# from a clean clone with debian/make-source-package, unpacks it with
# dpkg-source -x (it must give back the committed tree) and builds the
# binary package from that. `lintian --pedantic -I` checks the binary and
# the source package: any tag but those doc/DEVELOPING.md explains is a
# failure.
#
# When the Debian tools it needs are missing it exits 77 (skipped); in CI
# (CI=true) that is a failure instead.
#
# Usage: check_package.sh SOURCE_DIR WORK_DIR
set -euo pipefail

source_dir=$(cd "$1" && pwd)
work=$2

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The tags doc/DEVELOPING.md explains, and why they stay.
allowed_tags=(initial-upload-closes-no-bugs)

for tool in dpkg-buildpackage dpkg-checkbuilddeps dpkg-source dh dpkg-deb lintian strace script gzip xz; do
  if ! command -v "$tool" >/dev/null; then
    [ "${CI:-}" = true ] && fail "$tool is missing: CI must build and check the Debian package"
    echo "skipped: $tool is missing (Debian packages dpkg-dev, debhelper, lintian, strace)"
    exit 77
  fi
done

rm -rf "$work"
mkdir -p "$work/source"
# The source tree as the repository has it (with files not yet committed),
# without build folders or web/node_modules.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do
      # A file deleted but not yet committed is listed too.
      if [ -e "$file" ] || [ -L "$file" ]; then printf '%s\0' "$file"; fi
    done | xargs -0 cp --parents -P -t "$work/source")
else
  tar -C "$source_dir" --exclude='./build*' --exclude=./web/node_modules --exclude=./.git -cf - . |
    tar -C "$work/source" -xf -
fi
[ -f "$work/source/debian/control" ] || fail "no debian/control in the copy of the source tree"

cd "$work/source"
dpkg-checkbuilddeps >"$work/build-deps.log" 2>&1 ||
  { cat "$work/build-deps.log"; fail "the build dependencies are not installed (apt-get build-dep ./)"; }
dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1 ||
  { tail -60 "$work/build.log"; fail "dpkg-buildpackage -us -uc -b"; }

# The package is built with what dpkg-buildflags gives, hardening included.
grep -q -- '-D_FORTIFY_SOURCE=2' "$work/build.log" || fail "the compiler was not given _FORTIFY_SOURCE"
grep -q -- '-Wl,-z,now' "$work/build.log" || fail "the linker was not given -z now"

arch=$(dpkg --print-architecture)
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
[ "$upstream" != "$version" ] || fail "the version $version has no Debian revision"
deb=$work/zentilo_${version}_${arch}.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); dpkg-buildpackage left: $(ls "$work")"
changes=$work/zentilo_${version}_${arch}.changes
[ -f "$changes" ] || fail "no $(basename "$changes")"

# The fields that make it a game with its library dependencies worked out.
[ "$(dpkg-deb -f "$deb" Package)" = zentilo ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version: $(dpkg-deb -f "$deb" Version)"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ] || fail "architecture"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section: $(dpkg-deb -f "$deb" Section)"
for library in libc6 libtinfo6; do
  dpkg-deb -f "$deb" Depends | grep -q "$library (>=" || fail "no $library dependency: $(dpkg-deb -f "$deb" Depends)"
done
[ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no maintainer"

# Exactly these files: the program in /usr/games, nothing in /usr/bin.
expected="./usr/games/zentilo
./usr/share/doc/zentilo/README.md.gz
./usr/share/doc/zentilo/changelog.Debian.gz
./usr/share/doc/zentilo/copyright
./usr/share/lintian/overrides/zentilo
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
[ "${answer%%$'\n'*}" = "zentilo $upstream" ] || fail "--version says '$answer', the package is $version"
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
grep -qF /usr/share/doc/zentilo/README.md <<<"$manual" || fail "the manual page does not name the installed README"
if grep -q '@[A-Z_]*@' <<<"$manual"; then fail "the manual page has unconfigured @NAMES@"; fi

# The source package, from a clean clone: what is committed, as anyone who
# clones the repository gets it.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  if [ -n "$(git -C "$source_dir" status --porcelain --untracked-files=no)" ]; then
    echo "note: the source package is made from the last commit; changes not yet committed are not in it"
  fi
  git clone -q --no-hardlinks "$source_dir" "$work/clone/zentilo"
  (cd "$work/clone/zentilo" && debian/make-source-package) >"$work/source.log" 2>&1 ||
    { cat "$work/source.log"; fail "debian/make-source-package in a clean clone"; }
  dsc=$work/clone/zentilo_$version.dsc
  [ -f "$work/clone/zentilo_$upstream.orig.tar.xz" ] || fail "no zentilo_$upstream.orig.tar.xz beside the clone"
  [ -f "$dsc" ] || fail "no $(basename "$dsc"); the script left: $(ls "$work/clone")"
  dpkg-source -x "$dsc" "$work/unpacked" >"$work/unpack.log" 2>&1 ||
    { cat "$work/unpack.log"; fail "dpkg-source -x $(basename "$dsc")"; }
  diff -r --exclude=.git --exclude=.pc "$work/clone/zentilo" "$work/unpacked" ||
    fail "the unpacked source package is not the committed tree"
  (cd "$work/unpacked" && dpkg-buildpackage -us -uc -b) >"$work/from-source.log" 2>&1 ||
    { tail -60 "$work/from-source.log"; fail "the binary package does not build from the source package"; }
  [ -f "$work/zentilo_${version}_$arch.deb" ] || fail "building from the source package left no .deb"
  source_changes=$work/clone/zentilo_${version}_source.changes
elif [ "${CI:-}" = true ]; then
  fail "the source tree is no git clone: CI must make the source package"
else
  echo "note: the source tree is no git clone, so the source package is not made"
  source_changes=
fi

# lintian, pedantic and with the informational tags, on the binary and the
# source package: only the tags doc/DEVELOPING.md explains may be reported.
for checked in "$changes" $source_changes; do
  lintian_out=$(lintian --pedantic -I --tag-display-limit 0 "$checked" 2>&1) || true
  echo "lintian --pedantic -I $(basename "$checked"):"
  echo "$lintian_out"
  unexplained=$(awk '/^[EWIPXC]: / { print $3 }' <<<"$lintian_out" | sort -u |
    grep -vxF -f <(printf '%s\n' "${allowed_tags[@]}") || true)
  [ -z "$unexplained" ] || fail "lintian reports tags doc/DEVELOPING.md does not explain: $unexplained"
done

echo "package $(basename "$deb") and source package $(basename "${dsc:-none}") built and checked"
