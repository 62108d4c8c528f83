#!/usr/bin/env bash
# Installs the tool into a fresh prefix and packages it as a .deb: the
# installed pictor runs stripped, its man page reads with man, its
# completion loads, and the package holds the tool, the compressed page and
# the copyright file. Run by CTest with the build folder, the version and a
# scratch folder; with --fresh and the source folder, it follows the README
# instead: `make pictor`, `make install` and `make package` on a build
# folder of its own, so that what a fresh clone builds is what it installs.
# usage: tests/install_test.sh BUILD VERSION SCRATCH
#        tests/install_test.sh --fresh SOURCE VERSION SCRATCH
set -eu
source_dir=
if [ "$1" = --fresh ]; then
  source_dir=$2 version=$3 scratch=$4
  build=$scratch/build
else
  build=$1 version=$2 scratch=$3
fi
rm -rf "$scratch"
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }
# A make target in the source folder on the fresh build folder; its output
# is shown only when it fails.
make_target() {
  make -C "$source_dir" --no-print-directory "$@" BUILD="$build" \
    >"$scratch/make.log" 2>&1 ||
    { cat "$scratch/make.log" >&2; fail "make $* failed"; }
}

if [ -n "$source_dir" ]; then
  make_target pictor
  make_target install PREFIX="$scratch/prefix"
else
  cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
fi
got=$("$scratch/prefix/bin/pictor" --version | head -1)
[ "$got" = "pictor $version" ] || fail "installed pictor --version says '$got'"
readelf -S "$scratch/prefix/bin/pictor" | grep -q '\.symtab' &&
  fail "the installed pictor is not stripped"
[ -s "$scratch/prefix/share/doc/pictor/copyright" ] ||
  fail "no copyright file in share/doc/pictor"
# The changelog's latest entry is of this version.
zcat "$scratch/prefix/share/doc/pictor/changelog.gz" | head -1 |
  grep -q "^pictor ($version) " ||
  fail "packaging/changelog's latest entry is not of version $version"
# The man page's SEE ALSO names the README installed beside the copyright.
[ -s "$scratch/prefix/share/doc/pictor/README.md" ] ||
  fail "no README.md in share/doc/pictor, which the man page names"
manual="$scratch/prefix/share/man/man1/pictor.1.gz"
gzip -t "$manual" 2>/dev/null || fail "the man page is not gzip-compressed"
page=$(MANWIDTH=80 man -l "$manual" 2>&1)
grep -q "pictor - make and check self-printing pictures" <<<"$page" ||
  fail "the man page has no NAME line: $page"
grep -q "Usage: make \[OPTIONS\] \[FIRST\] \[SECOND\]" <<<"$page" ||
  fail "the man page lacks the make command's options"
# Every command of the usage has its section, as the man page is written
# from the usage, not from a list of its own.
installed="$scratch/prefix/bin/pictor"
commands=$("$installed" --help | sed -n '/^Subcommands:$/,/^$/p' |
          sed -n 's/^  \([a-z][a-z]*\)  .*/\1/p' | grep -vx help)
grep -qx play <<<"$commands" || fail "no play command in the usage: $commands"
for command in $commands; do
  zcat "$manual" | grep -qx "\.SS $command" ||
    fail "the man page has no section for the $command command"
done
# The page is dated by the last commit (or SOURCE_DATE_EPOCH), not by the
# day it was built. git is told that the clone is safe to read, as the
# unprivileged pass of CI reads root's.
clone=$(cd "${source_dir:-$(dirname "$0")/..}" && pwd -P)
epoch=${SOURCE_DATE_EPOCH:-$(git -c safe.directory="$clone" -C "$clone" log -1 \
  --format=%ct 2>/dev/null || true)}
if [ -n "$epoch" ]; then
  dated=$(LC_ALL=C date -u -d "@$epoch" '+%B %Y')
  zcat "$manual" | grep -q "^\.TH PICTOR \"1\" \"$dated\" " ||
    fail "the man page is not dated $dated: $(zcat "$manual" | grep '^\.TH')"
fi
for section in "EXIT STATUS" EXAMPLES; do
  grep -q "^$section\$" <<<"$page" || fail "the man page has no $section"
done
grep -q '^ *\$ pictor make --fit ' <<<"$page" ||
  fail "the man page's examples lack make --fit"
wide=$(awk 'length > 80' <<<"$page")
[ -z "$wide" ] || fail "man page lines wider than 80 columns: $wide"
completion="$scratch/prefix/share/bash-completion/completions/pictor"
[ -s "$completion" ] || fail "no bash completion in share/bash-completion"
bash -c "_init_completion() { :; }; _filedir() { :; }; source '$completion';
         complete -p pictor" | grep -q "_pictor" ||
  fail "the completion does not register"

if [ -n "$source_dir" ]; then
  make_target package
  deb=$(ls "$build"/pictor_"$version"_*.deb)
else
  (cd "$build" && cpack -G DEB -B "$scratch/package" >/dev/null)
  deb=$(ls "$scratch"/package/pictor_"$version"_*.deb)
fi
listing=$(dpkg -c "$deb")
for path in ./usr/bin/pictor ./usr/share/man/man1/pictor.1.gz \
            ./usr/share/doc/pictor/copyright \
            ./usr/share/doc/pictor/README.md \
            ./usr/share/doc/pictor/changelog.gz \
            ./usr/share/bash-completion/completions/pictor; do
  grep -q " $path\$" <<<"$listing" || fail "the package lacks $path"
done
grep -q ' \./usr/share/man/man1/pictor\.1$' <<<"$listing" &&
  fail "the package holds an uncompressed man page"
# The package's maintainer is the one who signed the changelog's latest
# entry and the copyright file's contact.
maintainer=$(dpkg-deb -f "$deb" Maintainer)
signed=$(zcat "$scratch/prefix/share/doc/pictor/changelog.gz" |
  sed -n 's/^ -- \(.*\)  .*$/\1/p' | head -1)
[ "$maintainer" = "$signed" ] ||
  fail "the package's Maintainer is '$maintainer', the changelog's is '$signed'"
contact=$(sed -n 's/^Upstream-Contact: //p' \
  "$scratch/prefix/share/doc/pictor/copyright")
[ "$maintainer" = "$contact" ] ||
  fail "the package's Maintainer is '$maintainer', the copyright's contact '$contact'"
# lintian on the whole package: any error or warning fails (scripts/deps.sh
# test installs it). It warns on standard error when run as root, as CI is.
command -v lintian >/dev/null ||
  fail "lintian is not installed: bash scripts/deps.sh test installs it"
if ! tags=$(lintian --fail-on error,warning "$deb" 2>"$scratch/lintian.err") ||
   [ -n "$tags" ]; then
  fail "lintian: $tags $(grep -v '^running with root' "$scratch/lintian.err")"
fi
echo "installed and packaged pictor $version: $(basename "$deb")"
