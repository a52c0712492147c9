#!/bin/sh
# Writes the sample files that docs/performance.md measures into FOLDER:
# kKEYSxCHARS.gxt and .csv for 300 and 3000 keys of 20, 200 and 2000
# characters (German words with umlauts, always the same), and text.u16 and
# text.csv, the 3000x2000 file's text section and CSV, for iconv.
# Usage: bench/samples.sh BUILD_DIR FOLDER
set -eu
tool="$1/cli/skrivolt-gxt"
mkdir -p "$2"
cd "$2"
for keys in 300 3000; do
    for chars in 20 200 2000; do
        name="k${keys}x${chars}"
        awk -v keys="$keys" -v chars="$chars" 'BEGIN {
            # Each word with its length in characters, as awk may count bytes.
            n = split("der die das und Straße über Mädchen Öl fahren schnell Auto Polizei Gang Geld Waffe Bank", word, " ")
            split("3 3 3 3 6 4 7 2 6 7 4 7 4 4 5 4", size, " ")
            srand(7)
            printf "key,text\r\n"
            for (k = 0; k < keys; k++) {
                text = ""
                used = 0
                for (;;) {
                    w = int(rand() * n) + 1
                    gap = used > 0 ? 1 : 0
                    if (used + gap + size[w] > chars) break
                    text = text (gap ? " " : "") word[w]
                    used += gap + size[w]
                }
                while (used < chars) { text = text "e"; used++ }
                printf "K%06d,\"%s\"\r\n", k, text
            }
        }' > "$name.csv"
        "$tool" build --language G "$name.csv" -o "$name.gxt" > /dev/null
    done
done
# The text section: everything after the tag "TDAT" and its size.
offset=$(grep -obUa 'TDAT' k3000x2000.gxt | head -n 1 | cut -d: -f1)
tail -c +$((offset + 9)) k3000x2000.gxt > text.u16
"$tool" export k3000x2000.gxt -o text.csv
