#!/usr/bin/env bash
# The bash completion offers what the command has: every subcommand (those
# of `tavro ltc` too) and every option of each as its --help prints it, the
# choices that a help prints for an option, the display formats after a
# format option, frame rates, and file names where a file is expected; after
# "--option value", "--option=value" as one word or as bash splits it.
#   completion_test.sh TAVRO COMPLETION_SCRIPT
set -euo pipefail
tavro=$1
# shellcheck source=/dev/null
source "$2"
failures=0
compopt() { :; }  # only readline's own completion may set options

complete_words() {
    COMP_WORDS=("$tavro" "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _tavro
    printf '%s\n' "${COMPREPLY[@]}"
}

# expect WANTED WORD...: completing the last WORD offers WANTED.
expect() {
    local wanted=$1 offered
    shift
    offered=$(complete_words "$@")
    if ! grep -qxF -- "$wanted" <<<"$offered"; then
        echo "tavro $*<TAB> does not offer $wanted (offers: $(echo $offered))" >&2
        failures=$((failures + 1))
    fi
}
# refuse UNWANTED WORD...: completing the last WORD does not offer UNWANTED.
refuse() {
    local unwanted=$1
    shift
    if grep -qxF -- "$unwanted" <<<"$(complete_words "$@")"; then
        echo "tavro $*<TAB> offers $unwanted" >&2
        failures=$((failures + 1))
    fi
}

subcommands() { "$tavro" "$@" --help | awk '/^Subcommands:$/ { on = 1; next } on && NF == 0 { on = 0 } on { print $1 }'; }
checked=0
for subcommand in $(subcommands); do
    expect "$subcommand" ""
    nested=$(subcommands "$subcommand")
    for path in "$subcommand" $(for n in $nested; do echo "$subcommand:$n"; done); do
        words=(${path//:/ })
        [ "${words[*]}" = "$subcommand" ] || expect "${words[1]}" "$subcommand" ""
        for option in $("$tavro" "${words[@]}" --help | awk '/^Options:$/ { on = 1; next } on && NF == 0 { on = 0 } on' |
                        grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u); do
            expect "$option" "${words[@]}" --
        done
        # An option's choices, as its help prints them ("--rounding TEXT:{nearest,down,up}").
        while read -r option choices; do
            for choice in ${choices//,/ }; do
                expect "$choice" "${words[@]}" "$option" ""
                expect "$choice" "${words[@]}" "$option=${choice:0:1}"
            done
        done < <("$tavro" "${words[@]}" --help | sed -n 's/^ *\(--[a-z0-9-]*\) [A-Z]*:{\([^}]*\)}.*/\1 \2/p')
        checked=$((checked + 1))
    done
done
[ "$checked" -ge 8 ] || { echo "tavro --help lists too few subcommands" >&2; exit 1; }

formats=$("$tavro" formats | awk '$1 ~ /^[0-9]+$/ && $2 ~ /^[a-z]/ { print $2 }')
for format in $formats; do
    expect "$format" format --format ""
    expect "$format" format -f ""
    expect "$format" convert --to ""
done
refuse - format --format ""
expect smpte-drop convert --from smpte-d
expect smpte-drop format --format=smpte-d
expect smpte-drop format --format = smpte-d
expect 29.97df format --fps 29
expect 119.88df format --fps 11
expect 120 calc --fps 1
expect nearest convert --rounding n
expect pcm24 ltc write --sample-type pcm
# A value is not taken for a subcommand or an argument.
expect write ltc ""
refuse write ltc read ""
refuse format format --format ""
expect --fps ltc read take.wav --

# File names where the help names a file, and nowhere else.
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
touch "$files/take1.wav" "$files/take2.flac"
expect "$files/take1.wav" ltc read "$files/ta"
expect "$files/take2.flac" ltc write --fps 25 "$files/t"
expect "$files/take1.wav" ltc at --channel 1 "$files/take"
refuse "$files/take1.wav" ltc at "$files/take1.wav" "$files/take"
refuse "$files/take1.wav" format "$files/take"

[ "$failures" -eq 0 ] || exit 1
echo "completion offers $checked subcommands, their options and choices, $(wc -w <<<"$formats") formats and file names"
