#!/usr/bin/env bash
# Installs the Debian packages listed in packages.txt, and any named as arguments,
# that are not installed yet. With --run as the first argument only those the
# editor and the tool need (the lines above "# Tests and tools:").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
list=$(cat "$root/packages.txt")
if [ "${1:-}" = "--run" ]; then
    shift
    list=$(sed '/^# Tests and tools:/q' <<<"$list")
fi
mapfile -t wanted < <(grep -v '^\s*#' <<<"$list" | sed '/^\s*$/d')
wanted+=("$@")
missing=()
for pkg in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing missing packages: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
