#!/usr/bin/env bash
# Writes the manual page tavro(1) from the command's own help, so that it
# follows the command: help2man turns `tavro --help` into the synopsis,
# description and options, and each subcommand listed there gets a section
# with its `tavro SUBCOMMAND --help` (its options and examples). The exit
# statuses come from the "Exit status:" list of `tavro --help`, one
# "  N  meaning" line each.
#   manpage.sh TAVRO VERSION OUTPUT
set -euo pipefail
tavro=$1
version=$2
output=$3
include=$(mktemp)
trap 'rm -f "$include"' EXIT

# Verbatim text for roff: backslashes and minus signs escaped, and no line
# taken for a request.
verbatim() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^[.']/\\\\\\&&/"; }

help=$("$tavro" --help)
subcommands=$(sed -n '/^Subcommands:$/,/^$/s/^  \([a-z][a-z0-9-]*\) .*/\1/p' <<<"$help")
[ -n "$subcommands" ] || { echo "$0: no subcommands in $tavro --help" >&2; exit 1; }
exit_status=$(sed -n '/^Exit status:$/,/^$/s/^  \([0-9]\)  \(.*\)/\1 \2/p' <<<"$help")
[ -n "$exit_status" ] || { echo "$0: no exit status in $tavro --help" >&2; exit 1; }

{
    echo "[SUBCOMMANDS]"
    for subcommand in $subcommands; do
        echo ".SS $subcommand"
        echo ".nf"
        "$tavro" "$subcommand" --help | verbatim
        echo ".fi"
    done
    echo "[EXIT STATUS]"
    # Each "N meaning" becomes one tagged paragraph.
    verbatim <<<"$exit_status" | sed -e 's/^\([0-9]\) \(.*\)/.TP\n.B \1\n\2./'
} >"$include"

help2man --no-info --section=1 --version-string="$version" \
    --name="timecode text from sample positions and back, note names, media handler identifiers" \
    --include="$include" --output="$output" "$tavro"
