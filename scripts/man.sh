#!/usr/bin/env bash
# Writes the man page pictor(1) from the tool's own help: the usage, the
# exit statuses, each command's options and the examples, with help2man.
# The same binary gives the same page on every run: its date is the last
# commit's, or SOURCE_DATE_EPOCH (scripts/source_date.sh), which help2man
# writes in UTC.
# usage: scripts/man.sh PICTOR OUT
set -eu
pictor=$1
out=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
include=$scratch/include

# A command's help as man text: paragraphs, options as tagged paragraphs
# that man fills to its width, examples as they stand.
as_man() {
  sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/" | awk '
    function end_examples() { if (examples) print ".fi"; examples = 0 }
    /^$/ { end_examples(); next }
    /^[A-Z][A-Za-z ]*:$/ {
      end_examples(); print ".PP"; print
      if ($0 == "Examples:") { print ".nf"; examples = 1 }
      next
    }
    examples { print; next }
    /^  [^ ]/ {
      # The name ends where two spaces begin the description.
      line = substr($0, 3); gap = index(line, "  ")
      name = gap ? substr(line, 1, gap - 1) : line
      text = gap ? substr(line, gap) : ""; sub(/^ +/, "", text)
      print ".TP"; print name
      if (text != "") print text
      next
    }
    /^   / { sub(/^ +/, ""); print; next }
    /^Usage:/ { print ".PP"; print; next }
    { print }
    END { end_examples() }'
}

# The commands: the names that start the lines of the usage's
# "Subcommands:" block, but help, which shows this page's sections.
commands=$("$pictor" --help |
  sed -n '/^Subcommands:$/,/^$/p' | sed -n 's/^  \([a-z][a-z]*\)  .*/\1/p' |
  grep -vx help)
[ -n "$commands" ] || { echo "man.sh: no commands in the help" >&2; exit 1; }

# The exit statuses: the block of the usage that starts "Exit status:".
exit_status=$("$pictor" --help | sed -n '/^Exit status:$/,/^$/p')
[ -n "$exit_status" ] || { echo "man.sh: no exit statuses in the help" >&2; exit 1; }
{
  echo "[name]"
  echo "pictor \\- make and check self-printing pictures"
  echo
  echo "[commands]"
  for command in $commands; do
    echo ".SS $command"
    "$pictor" help "$command" | as_man
  done
  echo
  echo "[exit status]"
  sed 1d <<<"$exit_status" | awk 'NF {
    status = $1; sub(/^ *[^ ]+ +/, ""); print ".TP"; print status; print }'
  echo
  echo "[files]"
  echo "Each input is read once, so pipes, FIFOs and - work as files do; an"
  echo "output is written through a temporary .OUT.pictor-XXXXXX beside OUT"
  echo "and renamed over it when complete."
  echo
  echo "[environment]"
  echo ".TP"
  echo ".B NO_COLOR"
  echo "when set and not empty, diagnostics are not coloured (as --color=never)."
  echo ".TP"
  echo ".B COLUMNS, LINES"
  echo "the size of the terminal that play draws on, where set, in place of"
  echo "the one the terminal reports."
  echo
  echo "[see also]"
  echo "README.md in share/doc/pictor where pictor is installed"
  echo "(/usr/share/doc/pictor from the package): how to make, check and"
  echo "render pictures, the masks and images read, the gallery and the page."
} >"$include"

# help2man reads the usage of a stand-in that leaves out the exit
# statuses, which the page gives in a section of their own.
mkdir "$scratch/bin"
cat >"$scratch/bin/pictor" <<WRAPPER
#!/usr/bin/env bash
if [ "\$1" = --help ]; then
  "$pictor" --help | sed '/^Exit status:\$/,/^\$/d'
else
  exec "$pictor" "\$@"
fi
WRAPPER
chmod +x "$scratch/bin/pictor"
epoch=$(bash "$(dirname "$0")/source_date.sh")
SOURCE_DATE_EPOCH=$epoch help2man --no-info \
  --include="$include" --section=1 --output="$out" "$scratch/bin/pictor"
