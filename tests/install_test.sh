#!/usr/bin/env bash
# Installs the tool into a fresh prefix and packages it as a .deb: the
# installed pictor runs, its man page reads with man, its completion loads,
# and the package holds the tool and the page. Run by CTest with the build
# folder, the version and a scratch folder.
# usage: tests/install_test.sh BUILD VERSION SCRATCH
set -eu
build=$1
version=$2
scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "install test: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
got=$("$scratch/prefix/bin/pictor" --version)
[ "$got" = "pictor $version" ] || fail "installed pictor --version says '$got'"
page=$(MANWIDTH=80 man -l "$scratch/prefix/share/man/man1/pictor.1" 2>&1)
grep -q "pictor - make and check self-printing pictures" <<<"$page" ||
  fail "the man page has no NAME line: $page"
grep -q "Usage: make \[OPTIONS\] FIRST SECOND" <<<"$page" ||
  fail "the man page lacks the make command's options"
for section in "EXIT STATUS" EXAMPLES; do
  grep -q "^$section\$" <<<"$page" || fail "the man page has no $section"
done
grep -q '^ *\$ pictor make --fit ' <<<"$page" ||
  fail "the man page's examples lack make --fit"
wide=$(awk 'length > 80' <<<"$page")
[ -z "$wide" ] || fail "man page lines wider than 80 columns: $wide"
completion="$scratch/prefix/share/bash-completion/completions/pictor"
bash -c "_init_completion() { :; }; _filedir() { :; }; source '$completion';
         complete -p pictor" | grep -q "_pictor" ||
  fail "the completion does not register"

(cd "$build" && cpack -G DEB -B "$scratch/package" >/dev/null)
deb=$(ls "$scratch"/package/pictor_"$version"_*.deb)
listing=$(dpkg -c "$deb")
for path in ./usr/bin/pictor ./usr/share/man/man1/pictor.1 \
            ./usr/share/bash-completion/completions/pictor; do
  grep -q " $path\$" <<<"$listing" || fail "the package lacks $path"
done
echo "installed and packaged pictor $version: $(basename "$deb")"
