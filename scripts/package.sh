#!/usr/bin/env bash
# Builds the Debian package build/skrivolt_<version>_amd64.deb: the editor,
# skrivolt-gxt, the menu entry, the icon and the .gxt file type, with the
# libraries it needs declared as dependencies.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" -j2
cd "$root/build"
rm -f skrivolt_*.deb
cpack -G DEB
