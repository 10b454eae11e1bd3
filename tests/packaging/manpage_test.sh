#!/usr/bin/env bash
# The manual page written at build time covers the command as it is: a
# section for every subcommand that a help lists (those of `tavro ltc` too),
# with every option of its help and an example; the exit status once, in its
# own section, with what each subcommand says of its own; the help's UTF-8
# text as it is; nothing wider than 80 columns; nothing groff warns about.
#   manpage_test.sh TAVRO MANPAGE
set -euo pipefail
tavro=$1
manpage=$2
failures=0
fail() { echo "$*" >&2; failures=$((failures + 1)); }
export LC_ALL=C.UTF-8

text=$(MANWIDTH=80 man -l "$manpage" 2>&1)
warnings=$(MANWIDTH=80 man --warnings -l "$manpage" 2>&1 >/dev/null || true)
[ -z "$warnings" ] || fail "groff warns: $warnings"
wide=$(awk 'length($0) > 80' <<<"$text")
[ -z "$wide" ] || fail "lines wider than 80 columns: $wide"

subcommands() { "$tavro" "$@" --help | awk '/^Subcommands:$/ { on = 1; next } on && NF == 0 { on = 0 } on { print $1 }'; }
paths=()
for subcommand in $(subcommands); do
    paths+=("$subcommand")
    for nested in $(subcommands "$subcommand"); do paths+=("$subcommand $nested"); done
done
[ ${#paths[@]} -ge 8 ] || fail "tavro --help lists too few subcommands: ${paths[*]}"
for path in "${paths[@]}"; do
    # shellcheck disable=SC2086
    help=$("$tavro" $path --help)
    section=$(awk -v s="   tavro $path" '$0 == s { on = 1; next } on && /^   [a-z]/ { on = 0 } on' <<<"$text")
    [ -n "$section" ] || { fail "no section for tavro $path"; continue; }
    [ -n "$(subcommands $path)" ] || grep -q "^ *tavro $path " <<<"$section" || fail "no example of tavro $path"
    for option in $(grep -o -- '--[a-z0-9][a-z0-9-]*' <<<"$help" | sort -u); do
        [ "$option" = --help ] || grep -qF -- "$option" <<<"$section" || fail "the section of tavro $path lacks $option"
    done
    for character in $(grep -o '[^ -~]' <<<"$help" | sort -u); do
        grep -qF -- "$character" <<<"$section" || fail "the section of tavro $path lacks the help's $character"
    done
    if grep -q '^Exit status:' <<<"$help" && ! grep -qx 'Exit status:' <<<"$help"; then
        grep -qx "       tavro $path" <<<"$text" || fail "EXIT STATUS lacks what tavro $path says of its own"
    fi
done

[ "$(grep -c '^EXIT STATUS$' <<<"$text")" -eq 1 ] || fail "not one EXIT STATUS section"
if grep -qi 'exit status' <<<"$(grep -v '^EXIT STATUS$' <<<"$text")"; then fail "the exit status is told outside its section"; fi
exit_statuses=$(awk '/^EXIT STATUS/ { on = 1; next } /^[A-Z]/ { on = 0 } on' <<<"$text")
for status in 0 1 2 3; do
    grep -q "^       $status  " <<<"$exit_statuses" || fail "exit status $status is not described"
done
# What stands at the section's left edge is a status, a subcommand or the line that introduces them:
# the rest of a meaning is its text, however the help wraps it.
strays=$(grep -E '^       [^ ]' <<<"$exit_statuses" | grep -vE '^       ([0-9]+  |tavro |What each status)' || true)
[ -z "$strays" ] || fail "the exit status lists as a status what is part of a meaning: $strays"

[ "$failures" -eq 0 ] || exit 1
echo "tavro(1) covers ${#paths[@]} subcommands with their options, examples and exit statuses, within 80 columns"
