#!/usr/bin/env bash
# The bash completion offers what the command has: every subcommand, every
# long option of each subcommand as its --help prints it, and the display
# format names of `tavro formats` after a format option.
#   completion_test.sh TAVRO COMPLETION_SCRIPT
set -euo pipefail
tavro=$1
# shellcheck source=/dev/null
source "$2"
failures=0

complete_words() {
    COMP_WORDS=("$tavro" "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _tavro
    printf '%s\n' "${COMPREPLY[@]}"
}

expect() {
    local wanted=$1
    shift
    local offered
    offered=$(complete_words "$@")
    if ! grep -qxF -- "$wanted" <<<"$offered"; then
        echo "tavro $*<TAB> does not offer $wanted" >&2
        failures=$((failures + 1))
    fi
}

subcommands=$("$tavro" --help | awk '/^Subcommands:$/ { on = 1; next } on && NF == 0 { on = 0 } on { print $1 }')
[ "$(wc -w <<<"$subcommands")" -ge 6 ] || { echo "tavro --help lists no subcommands: $subcommands" >&2; exit 1; }
for subcommand in $subcommands; do
    expect "$subcommand" ""
    for option in $("$tavro" "$subcommand" --help | awk '/^Options:$/ { on = 1; next } on && NF == 0 { on = 0 } on' |
                    grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u); do
        expect "$option" "$subcommand" --
    done
done

formats=$("$tavro" formats | awk '$1 ~ /^[0-9]+$/ && $2 ~ /^[a-z]/ { print $2 }')
for option in --format -f; do
    for format in $formats; do expect "$format" format "$option" ""; done
done
for format in $formats; do expect "$format" convert --to ""; done
expect smpte-drop convert --from smpte-d
expect 29.97df format --fps 29
if grep -qxF -- - <<<"$(complete_words format --format "")"; then
    echo "a reserved format's \"-\" is offered as a name" >&2
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "completion offers $(wc -w <<<"$subcommands") subcommands, their options and $(wc -w <<<"$formats") formats"
