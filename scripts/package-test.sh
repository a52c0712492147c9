#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get, checks that the programs
# run and that the menu entry, icon and file type are where the desktop looks
# for them, then removes the package again.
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

help=$(skrivolt-gxt --help) || fail "skrivolt-gxt --help exited with $?"
grep -q '^Aufruf: skrivolt-gxt BEFEHL' <<<"$help" || fail "skrivolt-gxt --help printed: $help"
[ "$(command -v skrivolt-gxt)" = /usr/bin/skrivolt-gxt ] || fail "skrivolt-gxt is not /usr/bin/skrivolt-gxt"
[ -x /usr/bin/skrivolt ] || fail "/usr/bin/skrivolt is missing"
ldd /usr/bin/skrivolt | grep -q 'not found' && fail "the editor misses libraries: $(ldd /usr/bin/skrivolt | grep 'not found')"
expect_file /usr/share/applications/skrivolt.desktop
expect_file /usr/share/icons/hicolor/32x32/apps/skrivolt.png
expect_file /usr/share/mime/packages/skrivolt.xml
grep -qx 'Exec=skrivolt %f' /usr/share/applications/skrivolt.desktop || fail "the menu entry does not start skrivolt"
# The package's triggers fold the file type into the desktop's database.
if command -v update-mime-database >/dev/null; then
    grep -q 'application/x-gta2-gxt:\*\.gxt' /usr/share/mime/globs2 || fail ".gxt is not a known file type"
fi

remove
trap - EXIT
for path in /usr/bin/skrivolt /usr/bin/skrivolt-gxt /usr/share/applications/skrivolt.desktop; do
    [ ! -e "$path" ] || fail "$path is still there after removal"
done
[ "$failures" -eq 0 ] || exit 1
echo "The package installs, runs and removes cleanly."
