#!/usr/bin/env bash
# The bash completion of skrivolt-gxt: commands, options, formats and files.
# Usage: test_completion.sh COMPLETION_FILE
set -uo pipefail
export LC_ALL=C
source "$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" && mkdir ordner && touch e.gxt g.gxt t.csv g.po notiz.txt
failures=0

# Completes the words of $1 (the last one is the one being completed; a
# trailing space starts a new, empty word) and compares with $2.
expect() {
    local line=$1 wanted=$2
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _skrivolt_gxt
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
    got=${got% }
    if [[ $got != "$wanted" ]]; then
        echo "FAIL: „$line“ gave „$got“, expected „$wanted“" >&2
        failures=$((failures + 1))
    fi
}

expect "skrivolt-gxt " "--help --version build check compare export import info render scripts"
expect "skrivolt-gxt ex" "export"
expect "skrivolt-gxt --v" "--version"
expect "skrivolt-gxt info " "e.gxt g.gxt ordner"
expect "skrivolt-gxt check e.gxt " "e.gxt g.gxt ordner"
expect "skrivolt-gxt info --" "--help"
expect "skrivolt-gxt export --" "--charset --format --help --no-bom --reference"
expect "skrivolt-gxt export -" "--charset --format --help --no-bom --reference -o"
expect "skrivolt-gxt import --" "--charset --format --help --reference"
expect "skrivolt-gxt build --language " "E F G I J R S"
expect "skrivolt-gxt check --charset " "game legacy windows-1252"
expect "skrivolt-gxt render --style " "bil ste wil"
expect "skrivolt-gxt export --format " "csv po"
expect "skrivolt-gxt export --format p" "po"
# "=" breaks words: "--format=" is "--format" and "=".
expect "skrivolt-gxt export --format =" "csv po"
expect "skrivolt-gxt export --format = c" "csv"
expect "skrivolt-gxt export --format=c" "--format=csv"
expect "skrivolt-gxt export --reference " "e.gxt g.gxt ordner"
expect "skrivolt-gxt export g.gxt -o " "e.gxt g.gxt g.po notiz.txt ordner t.csv"
expect "skrivolt-gxt import " "e.gxt g.gxt ordner"
expect "skrivolt-gxt import g.gxt " "g.po ordner t.csv"
expect "skrivolt-gxt import --format = po g.gxt " "g.po ordner t.csv"
expect "skrivolt-gxt import --format po g.gxt " "g.po ordner t.csv"
expect "skrivolt-gxt import g.gxt t.csv -o " "e.gxt g.gxt ordner"
expect "skrivolt-gxt compare e.gxt " "e.gxt g.gxt ordner"

[ "$failures" -eq 0 ] || exit 1
echo "completion: all cases pass"
