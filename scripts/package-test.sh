#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian, installs it with apt-get,
# checks that the programs run and that the menu entry, icons, file type,
# AppStream data, manual pages and completion are where the desktop looks for
# them (with desktop-file-validate, appstreamcli and man), then removes the
# package again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/package.sh"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

debs=("$root"/build/skrivolt_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "expected one package, found: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
echo "Package: $(basename "$deb")"
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
grep -q 'libqt6widgets6' <<<"$depends" || { echo "the Qt libraries are not declared" >&2; exit 1; }

if dpkg-query -W -f='${Status}' skrivolt 2>/dev/null | grep -q "install ok installed"; then
    echo "skrivolt is installed already; remove it first" >&2
    exit 1
fi
remove() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q skrivolt >/dev/null; }
trap remove EXIT
# apt-get takes a local package by its path (with a slash) and fetches what it needs.
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >/dev/null

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
expect_file() { [ -f "$1" ] || fail "$1 is missing"; }

# What Debian's own checker says of the package: no error and no warning. Its
# notes on the build's hardening flags and the like stay informational.
lintian --fail-on error,warning --tag-display-limit 0 "$deb" || fail "lintian found errors or warnings"

help=$(skrivolt-gxt --help) || fail "skrivolt-gxt --help exited with $?"
grep -q '^Aufruf: skrivolt-gxt BEFEHL' <<<"$help" || fail "skrivolt-gxt --help printed: $help"
[ "$(command -v skrivolt-gxt)" = /usr/bin/skrivolt-gxt ] || fail "skrivolt-gxt is not /usr/bin/skrivolt-gxt"
[ -x /usr/bin/skrivolt ] || fail "/usr/bin/skrivolt is missing"
ldd /usr/bin/skrivolt | grep -q 'not found' && fail "the editor misses libraries: $(ldd /usr/bin/skrivolt | grep 'not found')"
version=$(dpkg-deb --field "$deb" Version)
[ "$(skrivolt-gxt --version)" = "skrivolt-gxt $version" ] || fail "skrivolt-gxt --version says: $(skrivolt-gxt --version)"
# Help and version need no display.
[ "$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM skrivolt --version)" = "skrivolt $version" ] ||
    fail "skrivolt --version without a display failed"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM skrivolt --help | grep -q '^Aufruf: skrivolt ' ||
    fail "skrivolt --help without a display failed"
expect_file /usr/share/applications/skrivolt.desktop
for size in 16 22 24 32 48 64 128 256; do
    icon=/usr/share/icons/hicolor/${size}x${size}/apps/skrivolt.png
    expect_file "$icon"
    # A PNG's width and height stand at bytes 16 to 23, big-endian.
    [ -f "$icon" ] && { [ "$(od -An -j16 -N8 -tx1 "$icon" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] ||
        fail "$icon is not $size x $size"; }
done
expect_file /usr/share/icons/hicolor/scalable/apps/skrivolt.svg
expect_file /usr/share/mime/packages/skrivolt.xml
expect_file /usr/share/bash-completion/completions/skrivolt-gxt
expect_file /usr/share/doc/skrivolt/copyright
expect_file /usr/share/doc/skrivolt/changelog.gz
grep -qx 'Exec=skrivolt %f' /usr/share/applications/skrivolt.desktop || fail "the menu entry does not start skrivolt"
desktop-file-validate /usr/share/applications/skrivolt.desktop || fail "desktop-file-validate refused the menu entry"
mapfile -t metainfo < <(dpkg -L skrivolt | grep '^/usr/share/metainfo/.*\.metainfo\.xml$')
[ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || fail "expected one AppStream file, the package has: ${metainfo[*]}"
# The network is not asked: the home page and the screenshot are checked where they are published.
appstreamcli validate --no-net "${metainfo[0]}" || fail "appstreamcli refused ${metainfo[0]}"
grep -q '<image>https://.*\.png</image>' "${metainfo[0]}" || fail "the AppStream data names no screenshot"
# The manual pages: found by man as section 1, and read without a warning of groff's.
for page in skrivolt skrivolt-gxt; do
    path=$(man -w 1 "$page" 2>/dev/null) || { fail "man 1 $page finds no page"; continue; }
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$path" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man -l $path warns: $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$path" 2>/dev/null | grep -q "^BEZEICHNUNG" || fail "man -l $path shows no page"
done
# The package's triggers fold the file type into the desktop's database: the
# name, and the header "GBL", a language letter and the version 100.
if command -v update-mime-database >/dev/null; then
    grep -q 'application/x-gta2-gxt:\*\.gxt' /usr/share/mime/globs2 || fail ".gxt is not a known file type"
    grep -aq 'application/x-gta2-gxt' /usr/share/mime/magic || fail "the file type has no header rule"
fi

remove
trap - EXIT
for path in /usr/bin/skrivolt /usr/bin/skrivolt-gxt /usr/share/applications/skrivolt.desktop \
    /usr/share/man/man1/skrivolt.1.gz /usr/share/doc/skrivolt; do
    [ ! -e "$path" ] || fail "$path is still there after removal"
done
[ "$failures" -eq 0 ] || exit 1
echo "The package installs, runs and removes cleanly."
