#!/usr/bin/env bash
# Two imports into one file at once, twenty times: each either lands in the
# file with all its texts, or is refused with a message naming the file; none
# reports success and loses its texts.
# Usage: test_concurrentimports.sh SKRIVOLT_GXT
set -uo pipefail
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir" || exit 1
failures=0

{
    echo "key,text"
    for n in $(seq 1 40); do echo "K$n,Text $n"; done
} >start.csv
"$tool" build --language E start.csv -o e.gxt >/dev/null || exit 1

for round in $(seq 1 20); do
    for side in a b; do
        {
            echo "key,text"
            for n in $(seq 1 20); do
                [[ $side == a ]] && key=$n || key=$((n + 20))
                echo "K$key,$side$round"
            done
        } >"$side.csv"
    done
    "$tool" import e.gxt a.csv >/dev/null 2>a.err &
    first=$!
    "$tool" import e.gxt b.csv >/dev/null 2>b.err &
    second=$!
    wait $first
    codeA=$?
    wait $second
    codeB=$?
    "$tool" export e.gxt -o now.csv >/dev/null || exit 1
    for side in a b; do
        [[ $side == a ]] && code=$codeA || code=$codeB
        landed=$(tr -d '\r' <now.csv | grep -c ",\"$side$round\"\$")
        if [[ $code == 0 && $landed != 20 ]]; then
            echo "FAIL: Runde $round: Import $side meldet Erfolg, $landed von 20 Texten in der Datei" >&2
            failures=$((failures + 1))
        elif [[ $code != 0 ]] && ! grep -q "e.gxt wird gerade von einem anderen Vorgang geschrieben" "$side.err"; then
            echo "FAIL: Runde $round: Import $side scheiterte ohne die Meldung: $(cat "$side.err")" >&2
            failures=$((failures + 1))
        fi
    done
done
[[ -e .e.gxt.lock ]] && { echo "FAIL: die Sperrdatei ist geblieben" >&2; failures=$((failures + 1)); }
exit $((failures > 0))
