#!/usr/bin/env bash
# Builds the benchmarks (RelWithDebInfo, as the editor ships) into build-bench/
# and runs them, each beside its floor, with a table of ratios at the end.
# Extra arguments go to every benchmark program, e.g. --benchmark_filter=Read.
# SKRIVOLT_BENCH_DIR picks the folder for the benchmark files (default: the
# system's temporary folder); the file system there decides the write floors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(bench_gxt bench_rules bench_poimport)
grep -q '^SKRIVOLT_BUILD_UI:BOOL=ON' "$build/CMakeCache.txt" && targets+=(bench_ui)
cmake --build "$build" -j2 --target "${targets[@]}"

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$build/runtime"
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
fi
echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
for target in "${targets[@]}"; do
    "$build/bench/$target" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_color=false "$@"
done
