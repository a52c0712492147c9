#!/usr/bin/env bash
# The manual pages: groff reads them without a warning, and the tool's page
# names every command and every option that the tool's own help names.
# Usage: test_manpages.sh SKRIVOLT_GXT TOOL_PAGE EDITOR_PAGE
set -uo pipefail
export LC_ALL=C.UTF-8 MANWIDTH=80
tool=$1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for page in "$2" "$3"; do
    warnings=$(man --warnings -l "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$page: $warnings"
done
shown=$(man -l "$2" 2>/dev/null)
commands=$("$tool" --help | sed -n 's/^  \([a-z]\+\) .*/\1/p')
[ -n "$commands" ] || fail "the tool's help names no command"
for command in $commands; do
    grep -q "^       $command " <<<"$shown" || fail "the page does not describe „$command“"
    for option in $("$tool" "$command" --help | sed -n 's/^  \(-[-a-z]*\).*/\1/p'); do
        grep -q -- "$option" <<<"$shown" || fail "the page does not name „$option“ of „$command“"
    done
done
for option in --help --version; do
    grep -q -- "$option" <<<"$shown" || fail "the page does not name „$option“"
done
[ "$failures" -eq 0 ] || exit 1
echo "manual pages: fine"
