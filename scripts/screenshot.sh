#!/usr/bin/env bash
# Takes screenshots of the main window with a generated GXT file loaded, under
# xvfb-run: docs/screenshot.png as it opens, and docs/screenshot-filter.png with
# a search typed into the filter and the Bearbeiten menu open; with --spanish, a
# Spanish file with the game's accented letters and two lobby texts in
# Windows-1252, into docs/screenshot-spanish.png; with --findings, a file that
# breaks the game's rules (a key out of order, an open "#", a key of 8
# characters) with a row selected whose preview shows a face, a highlighted
# run and a line break, into docs/screenshot-findings.png; with --reference, a
# German file beside its English reference (keys missing, untranslated, only in
# the German), into docs/screenshot-reference.png; with --screens, the window as
# it first opens on a screen of 1366 x 768 with a row selected, at the normal
# scale into docs/screenshot-1366.png and at twice the scale (QT_SCALE_FACTOR=2)
# into docs/screenshot-1366-scale2.png. The screen is 1366 x 768 unless SCREEN
# (say SCREEN=1920x1080) names another. Installs ImageMagick for "import" and
# xdotool for the keys when missing.
# Usage: scripts/screenshot.sh [--spanish|--findings|--reference|--screens] [path/to/skrivolt]
#        (default: build/ui/skrivolt)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
spanish=false
findings=false
reference=false
screens=false
screen=${SCREEN:-1366x768}
if [ "${1:-}" = --spanish ]; then
    spanish=true
    shift
elif [ "${1:-}" = --findings ]; then
    findings=true
    shift
elif [ "${1:-}" = --reference ]; then
    reference=true
    shift
elif [ "${1:-}" = --screens ]; then
    screens=true
    shift
fi
program=${1:-$root/build/ui/skrivolt}
[ -x "$program" ] || "$root/scripts/build.sh"
"$root/scripts/install-deps.sh" imagemagick xdotool

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Stored codes of the game for the German letters used below.
ae='\x9a' oe='\xa8' ue='\xac' Ue='\x95' ss='\x96'
language=E name=e.gxt shot=screenshot.png
keys=(ANYCITY BIGBOSS BUSTED CARSTEAL DOWNTOWN GANGWAR HOSPITAL KILLFRNZ LOSER MISSION1 PAYPHONE POLICE RESPECT SAVEGAME WASTED ZAIBATSU)
texts=(
    "Willkommen in Anywhere City"
    "Der Boss will dich sprechen. Komm sofort zur Telefonzelle am Hafen."
    "Verhaftet!"
    "Klau den roten Wagen vor dem Hotel und bring ihn unbesch${ae}digt zur Garage."
    "Innenstadt"
    "Die Gangs f${ue}hren Krieg. W${ae}hle deine Seite mit Bedacht."
    "Krankenhaus"
    "Frenzy! T${oe}te 20 Gegner in 60 Sekunden."
    "Verloren"
    "Auftrag 1: Hol das Paket am Bahnhof ab, bevor die Polizei dich findet."
    "Geh ans Telefon, wenn es klingelt."
    "Polizei"
    "Respekt"
    "Spiel gespeichert. Gro${ss}artige Arbeit!"
    "Erledigt"
    "${Ue}berlass die Zaibatsu-Leute nicht dir selbst."
)
if $spanish; then
    # The game's codes: a 0x98, e 0x9e, i 0xa2, o 0xa6, u 0xaa, n 0xae, ¿ 0xaf, ¡ 0xb0;
    # the lobby's texts (netui...) are Windows-1252: a 0xe1, o 0xf3.
    language=S name=s.gxt shot=screenshot-spanish.png
    keys=(accion ambul bien camion ciudad coche frenzy magnif mas mision netui1 netui2 nino policia que telef zaib)
    texts=(
        "\xb0Acci\xa6n!"
        "Ambulancia"
        "\xb0Muy bien!"
        "Lleva el cami\xa6n a la gr\xaaa antes de que llegue la polic\xa2a."
        "Bienvenido a Anywhere City"
        "Roba el coche rojo y ll\x9evalo al garaje sin un ara\xaeazo."
        "\xb0Frenes\xa2! Mata a 20 enemigos en 60 segundos."
        "\xb0Magn\xa2fico!"
        "Necesitas m\x98s respeto."
        "Misi\xa6n cumplida"
        "Partida r\xe1pida"
        "Configuraci\xf3n de la red"
        "El ni\xaeo quiere su bicicleta."
        "\xafPolic\xa2a? \xb0Corre!"
        "\xafQu\x9e pasa aqu\xa2?"
        "Contesta el tel\x9efono cuando suene."
        "Los Zaibatsu te esperan en el s\xa6tano."
    )
fi

if $findings; then
    shot=screenshot-findings.png
    # BIGBOSS speaks with a face ("y" before "!"), a highlighted run and two
    # lines; LOSER is renamed ZOMBIE, out of the game's order; GANGWAR opens a
    # "#" it never closes; KILLFRNZ leaves no room for the closing zero.
    texts[1]='y!Der Boss will dich sprechen.\nKomm sofort zur #Telefonzelle# am Hafen.'
    keys[8]=ZOMBIE
    texts[5]="Die Gangs f${ue}hren Krieg. W${ae}hle deine #Seite mit Bedacht."
fi

if $reference; then
    # The English reference; the German below lacks BUSTED and PAYPHONE, leaves
    # DOWNTOWN and RESPECT untranslated and has BONUS of its own.
    ref_keys=(ANYCITY BIGBOSS BUSTED CARSTEAL DOWNTOWN GANGWAR HOSPITAL KILLFRNZ LOSER MISSION1 PAYPHONE POLICE RESPECT SAVEGAME WASTED ZAIBATSU)
    ref_texts=(
        "Welcome to Anywhere City"
        "The boss wants to see you. Get to the phone box at the harbour now."
        "Busted!"
        "Steal the red car outside the hotel and bring it to the garage undamaged."
        "Downtown"
        "The gangs are at war. Choose your side with care."
        "Hospital"
        "Frenzy! Kill 20 enemies in 60 seconds."
        "Loser"
        "Job 1: Pick up the parcel at the station before the police find you."
        "Answer the phone when it rings."
        "Police"
        "Respect"
        "Game saved. Great work!"
        "Wasted"
        "Don't leave the Zaibatsu men to themselves."
    )
    language=G name=g.gxt shot=screenshot-reference.png
    keys=(ANYCITY BIGBOSS BONUS CARSTEAL DOWNTOWN GANGWAR HOSPITAL KILLFRNZ LOSER MISSION1 POLICE RESPECT SAVEGAME WASTED ZAIBATSU)
    texts=(
        "Willkommen in Anywhere City"
        "Der Boss will dich sprechen. Komm sofort zur Telefonzelle am Hafen."
        "Bonus-Auftrag erf${ue}llt!"
        "Klau den roten Wagen vor dem Hotel und bring ihn unbesch${ae}digt zur Garage."
        "Downtown"
        "Die Gangs f${ue}hren Krieg. W${ae}hle deine Seite mit Bedacht."
        "Krankenhaus"
        "Frenzy! T${oe}te 20 Gegner in 60 Sekunden."
        "Verloren"
        "Auftrag 1: Hol das Paket am Bahnhof ab, bevor die Polizei dich findet."
        "Polizei"
        "Respect"
        "Spiel gespeichert. Gro${ss}artige Arbeit!"
        "Erledigt"
        "${Ue}berlass die Zaibatsu-Leute nicht dir selbst."
    )
fi

le32() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))\\x$(printf %02x $((($1 >> 16) & 255)))\\x$(printf %02x $((($1 >> 24) & 255)))"; }

# $1: the file to write, $2: its language letter; the keys and texts from the
# arrays named $3 and $4.
write_gxt() {
    local -n gxt_keys=$3 gxt_texts=$4
    # The text section: each byte as a 16-bit unit with high byte 0, then a terminator.
    : >"$work/texts.bin"
    local offsets=() text i
    for text in "${gxt_texts[@]}"; do
        offsets+=("$(stat -c %s "$work/texts.bin")")
        printf '%b' "$text" | od -An -v -tx1 | tr -s ' \n' '\n\n' | sed '/^$/d' |
            while read -r byte; do printf "\\x$byte\\x00"; done >>"$work/texts.bin"
        printf '\x00\x00' >>"$work/texts.bin"
    done
    {
        printf 'GBL%s\x64\x00TKEY' "$2"
        le32 $((${#gxt_keys[@]} * 12))
        for i in "${!gxt_keys[@]}"; do
            le32 "${offsets[$i]}"
            printf '%s' "${gxt_keys[$i]}"
            head -c $((8 - ${#gxt_keys[$i]})) /dev/zero
        done
        printf 'TDAT'
        le32 "$(stat -c %s "$work/texts.bin")"
        cat "$work/texts.bin"
    } >"$1"
}

file="$work/$name"
write_gxt "$file" "$language" keys texts
# What the program is started with: the file, and its reference before it.
arguments="$file"
if $reference; then
    write_gxt "$work/e.gxt" E ref_keys ref_texts
    arguments="--reference $work/e.gxt $file"
fi

# A copy of the program, so that its settings file lands in the scratch folder.
cp "$program" "$work/skrivolt"
printf '[Paths]\nGTA2Data=%s\n' "$work" >"$work/skrivolt.ini"

mkdir -p "$root/docs"
# $1: the picture to write; the rest: xdotool commands run on the window first.
shoot() {
    xvfb-run -a -s "-screen 0 ${screen}x24" bash -c '
        program=$1 arguments=$2 picture=$3
        shift 3
        # The arguments are paths in a folder of mktemp: no blanks to split wrongly.
        "$program" $arguments &
        pid=$!
        sleep 3
        # Without a window manager the window gets the keyboard only when told.
        window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
        xdotool windowfocus --sync "$window"
        for command in "$@"; do
            eval "xdotool $command"
            sleep 0.5
        done
        # The window has no frame without a window manager; trimming the black
        # screen around it leaves exactly the window and its open menu.
        import -window root -trim +repage "$picture"
        kill "$pid"
    ' _ "$work/skrivolt" "$arguments" "$@"
    echo "Wrote $1"
}

if $reference; then
    # F8 twice: the first key missing here, then the first untranslated one.
    shoot "$root/docs/$shot" "key F8" "key F8"
    exit 0
fi
# Eight times Tab from the data directory reaches the list, where the first
# Down goes to its second row (BIGBOSS), which has a long text.
select_row=("key --delay 100 Tab Tab Tab Tab Tab Tab Tab Tab" "key Down")
if $screens; then
    shoot "$root/docs/screenshot-1366.png" "${select_row[@]}"
    QT_SCALE_FACTOR=2 shoot "$root/docs/screenshot-1366-scale2.png" "${select_row[@]}"
    exit 0
fi
if $findings; then
    # BIGBOSS, the list's second row, chosen with the keys.
    shoot "$root/docs/$shot" "${select_row[@]}"
    exit 0
fi
shoot "$root/docs/$shot"
if ! $spanish; then
    shoot "$root/docs/screenshot-filter.png" "key ctrl+f" "type --delay 80 polizei" "key Down" \
        "key alt+b"
fi
