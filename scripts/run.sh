#!/usr/bin/env bash
# Builds the editor (installing missing packages first) and starts it.
# Usage: scripts/run.sh [file.gxt]   -- the file, if given, is opened at start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Skrivolt needs a graphical display, but neither DISPLAY nor WAYLAND_DISPLAY is set (start it from a desktop session, or under xvfb-run)." >&2
    exit 1
fi
"$root/scripts/build.sh"
exec "$root/build/ui/skrivolt" "$@"
