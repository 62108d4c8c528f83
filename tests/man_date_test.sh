#!/usr/bin/env bash
# The man page's date: SOURCE_DATE_EPOCH's month in UTC whatever the time
# zone, the fixed date outside a clone of its own (here a copy of scripts/
# inside the build folder, within the clone), and the same bytes on every
# run. That in a clone it is the last commit's, the install test checks.
# usage: tests/man_date_test.sh PICTOR SOURCE SCRATCH
set -eu
pictor=$1
source_dir=$2
scratch=$3
rm -rf "$scratch"
mkdir -p "$scratch"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "man date test: $*" >&2; exit 1; }
cp -r "$source_dir/scripts" "$scratch/copy"

# what | scripts folder | environment | the date the page carries
cases=(
  "SOURCE_DATE_EPOCH|$source_dir/scripts|SOURCE_DATE_EPOCH=86400000|September 1972"
  "UTC, not local time|$source_dir/scripts|SOURCE_DATE_EPOCH=1798763400 TZ=HST+10|January 2027"
  "outside a clone|$scratch/copy|TZ=UTC|November 2023"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r what scripts environment dated <<<"$entry"
  for run in 1 2; do
    env -u SOURCE_DATE_EPOCH $environment \
      bash "$scripts/man.sh" "$pictor" "$scratch/$run.1" ||
      fail "$what: man.sh failed"
  done
  cmp -s "$scratch/1.1" "$scratch/2.1" ||
    fail "$what: two runs wrote different pages: $(diff "$scratch/1.1" "$scratch/2.1")"
  grep -q "^\.TH PICTOR \"1\" \"$dated\" " "$scratch/1.1" ||
    fail "$what: the page is not dated $dated: $(grep '^\.TH' "$scratch/1.1")"
done
echo "man page dates: ${#cases[@]} cases"
