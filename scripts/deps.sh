#!/usr/bin/env bash
# Makes sure the Debian packages that a task needs are here; installs the
# missing ones when it can (root with apt-get), else names them.
# usage: scripts/deps.sh build|test|bench|web|campaign
set -eu
build=(cmake make g++ pkgconf libpng-dev libjpeg62-turbo-dev libgif-dev
       libwebp-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
       libcli11-dev help2man)
test=("${build[@]}" clang-14 libgtest-dev libgmock-dev libclang-rt-14-dev
      bash-completion
      valgrind man-db dpkg-dev lintian libbenchmark-dev)
# The large-image timings: wallpapers, and ImageMagick for their copies.
bench=("${test[@]}" time gnome-backgrounds imagemagick)
# The browser build and its tests: em++, node and npm, a headless browser.
web=(cmake make emscripten nodejs chromium)
# The campaign's conversions and contact sheets (the image packages it reads
# are named in its pairs files).
campaign=(imagemagick librsvg2-bin fonts-dejavu-core)
case "${1:-test}" in
  build) needed=("${build[@]}") ;;
  test) needed=("${test[@]}") ;;
  bench) needed=("${bench[@]}") ;;
  web) needed=("${web[@]}") ;;
  campaign) needed=("${campaign[@]}") ;;
  *) echo "usage: scripts/deps.sh build|test|bench|web|campaign" >&2; exit 2 ;;
esac
missing=()
for pkg in "${needed[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' \
    || missing+=("$pkg")
done
# npm comes with some builds of nodejs, and in a package of its own with
# Debian's.
if [ "${1:-test}" = web ] && ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "missing Debian packages: ${missing[*]}" >&2
  echo "install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
