#!/usr/bin/env bash
# Configures and builds the project into build/ (Release with debug info):
# everything, tests and benchmarks included.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DSKRIVOLT_BUILD_TESTS=ON -DSKRIVOLT_BUILD_BENCH=ON >/dev/null
cmake --build "$root/build"
