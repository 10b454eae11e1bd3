#!/usr/bin/env bash
# The manual page written at build time covers the command as it is: a
# section for every subcommand of `tavro --help`, every long option of each,
# the exit statuses, and an example for each subcommand; groff finds nothing
# to warn about.
#   manpage_test.sh TAVRO MANPAGE
set -euo pipefail
tavro=$1
manpage=$2
failures=0
fail() { echo "$*" >&2; failures=$((failures + 1)); }

text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$manpage" 2>&1)
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manpage" 2>&1 >/dev/null || true)
[ -z "$warnings" ] || fail "groff warns: $warnings"

subcommands=$("$tavro" --help | awk '/^Subcommands:$/ { on = 1; next } on && NF == 0 { on = 0 } on { print $1 }')
for subcommand in $subcommands; do
    grep -qx "\.SS $subcommand" "$manpage" || fail "no section for the subcommand $subcommand"
    section=$(awk -v s="   $subcommand" '$0 == s { on = 1; next } on && /^   [a-z]/ { on = 0 } on' <<<"$text")
    grep -q "tavro $subcommand" <<<"$section" || fail "no example of tavro $subcommand"
    for option in $("$tavro" "$subcommand" --help | grep -o -- '--[a-z0-9][a-z0-9-]*' | sort -u); do
        grep -qF -- "$option" <<<"$section" || fail "the section of $subcommand lacks $option"
    done
done
exit_statuses=$(awk '/^EXIT STATUS/ { on = 1; next } /^[A-Z]/ { on = 0 } on' <<<"$text")
for status in 0 1 2 3; do
    grep -q "^ *$status  " <<<"$exit_statuses" || fail "exit status $status is not described"
done

[ "$failures" -eq 0 ] || exit 1
echo "tavro(1) covers $(wc -w <<<"$subcommands") subcommands with their options, examples and exit statuses"
