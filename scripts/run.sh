#!/usr/bin/env bash
# Builds the editor and the tool (installing the packages they need first) and
# starts the editor. Nothing else is installed or built: tests and benchmarks
# wait for scripts/test.sh.
# Usage: scripts/run.sh [file.gxt]   -- the file, if given, is opened at start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "Skrivolt needs a graphical display, but neither DISPLAY nor WAYLAND_DISPLAY is set (start it from a desktop session, or under xvfb-run)." >&2
    exit 1
fi
"$root/scripts/install-deps.sh" --run
# A build folder configured before (by scripts/test.sh, say) keeps its settings;
# a new one leaves out the tests and benchmarks, whose packages may be missing.
if [ ! -f "$root/build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DSKRIVOLT_BUILD_TESTS=OFF -DSKRIVOLT_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$root/build" --target skrivolt skrivolt-gxt
exec "$root/build/ui/skrivolt" "$@"
