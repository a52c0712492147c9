#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and the address and undefined-behaviour
# sanitizers into build-fuzz/, then runs each for FUZZ_SECONDS (default 60)
# seconds from a seed corpus of valid files. A crash, a sanitizer report, a
# round-trip difference or an input slower than 10 s fails the run; the input
# is kept in build-fuzz/artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
seconds=${FUZZ_SECONDS:-60}
"$root/scripts/install-deps.sh"

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" \
    -DSKRIVOLT_FUZZ=ON -DSKRIVOLT_BUILD_UI=OFF -DSKRIVOLT_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j2 --target fuzz_reader fuzz_roundtrip fuzz_style fuzz_script fuzz_map \
    fuzz_state

seeds="$build/corpus/seeds"
rm -rf "$seeds"
"$root/fuzz/make_corpus" "$seeds"
gameSeeds="$build/corpus/game-seeds"
rm -rf "$gameSeeds"
"$root/fuzz/make_game_corpus" "$gameSeeds"
stateSeeds="$build/corpus/state-seeds"
mkdir -p "$stateSeeds"
printf '%s\n' '{"format": "skrivolt-state", "version": 1, "entries": {"A": {"source": "Hi",' \
    '"same": true, "seen": ["TooLong"], "comment": "\u00c4"}, "b": {}}}' >"$stateSeeds/state.json"
mkdir -p "$build/artifacts"
for target in fuzz_reader fuzz_roundtrip fuzz_style fuzz_script fuzz_map fuzz_state; do
    echo "== $target, $seconds s"
    mkdir -p "$build/corpus/$target"
    case $target in
    fuzz_style) from=("$gameSeeds/style") ;;
    fuzz_script) from=("$gameSeeds/script") ;;
    fuzz_map) from=("$gameSeeds/map") ;;
    fuzz_state) from=("$stateSeeds") ;;
    *) from=("$seeds" -dict="$root/fuzz/gxt.dict") ;;
    esac
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$build/artifacts/$target-" -print_final_stats=1 \
        "$build/corpus/$target" "${from[@]}" 2>&1 | tail -n 40
    # The pipe hides the fuzzer's status from `set -e`.
    status=${PIPESTATUS[0]}
    [ "$status" -eq 0 ] || { echo "$target failed (exit $status)"; exit "$status"; }
done
