#!/usr/bin/env bash
# Cross-builds the file layer, the command-line tool and their tests for 64-bit
# Windows with MinGW-w64 into build-win/ and runs the tests under Wine. Checks
# that skrivolt-gxt.exe needs no DLL beyond those every Windows has. No display
# is needed. The editor is not built: Debian has no Qt for Windows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-win"
"$root/scripts/install-deps.sh"
step_start=$SECONDS
took() { echo "($1: $((SECONDS - step_start)) s)"; step_start=$SECONDS; }

# GoogleTest for the target, from Debian's source package, built once.
gtest="$build/googletest"
if [ ! -f "$gtest/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$build/googletest-build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$gtest" -DBUILD_GMOCK=OFF >/dev/null
    cmake --build "$build/googletest-build" -j2
    cmake --install "$build/googletest-build" >/dev/null
    took "GoogleTest for Windows"
fi

# GNU gettext's PO library for the target, from Debian's source package, built
# once: Debian has no Windows build of it.
gettextpo="$build/gettextpo"
if [ ! -f "$gettextpo/lib/libgettextpo.a" ]; then
    "$root/scripts/windows-gettextpo.sh" "$gettextpo"
    took "libgettextpo for Windows"
fi

# Tests are listed when they run, not when they are built: listing them at
# build time would start Wine for every test program.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_PREFIX_PATH="$gtest;$gettextpo" \
    -DSKRIVOLT_BUILD_UI=OFF -DSKRIVOLT_BUILD_BENCH=OFF -DSKRIVOLT_FUZZ=OFF \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
# The tool reads and writes PO here too, not refusing them as a build without the library.
if ! grep -qx "GETTEXTPO_LIBRARY:FILEPATH=$gettextpo/lib/libgettextpo.a" "$build/CMakeCache.txt"; then
    echo "The Windows build did not find $gettextpo/lib/libgettextpo.a" >&2
    exit 1
fi
tests=(test_platform test_gxt test_game test_exchange test_cli test_robustness)
cmake --build "$build" -j2 --target skrivolt-gxt "${tests[@]}"
took "build"

export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
# No .NET or browser engine to offer to install.
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=$(command -v wine64 || command -v wine)
"$wine" wineboot --init >/dev/null 2>&1

# Every DLL the tool imports must be one of Windows' own, which Wine's
# system folder mirrors.
system32="$WINEPREFIX/drive_c/windows/system32"
dlls=$(x86_64-w64-mingw32-objdump -p "$build/bin/skrivolt-gxt.exe" | sed -n 's/^\s*DLL Name: //p')
echo "skrivolt-gxt.exe imports: $(echo $dlls)"
for dll in $dlls; do
    if [ ! -e "$system32/${dll,,}" ]; then
        echo "skrivolt-gxt.exe needs $dll, which Windows does not bring" >&2
        exit 1
    fi
done

# Each test program once, as a whole: starting Wine for every single test
# would take several times as long.
failed=()
for test in "${tests[@]}"; do
    echo "== $test.exe under Wine"
    (cd "$build/bin" && "$wine" "$test.exe" --gtest_color=no) >"$build/$test.log" 2>&1 ||
        failed+=("$test")
    grep -E '^\[  (PASSED|FAILED|SKIPPED) ' "$build/$test.log" || true
done
took "tests under Wine"
if [ ${#failed[@]} -gt 0 ]; then
    for test in "${failed[@]}"; do
        echo "== $test.exe failed:"
        grep -E -A12 '^\[ RUN|Failure' "$build/$test.log" | grep -E -v '^\[       OK' | tail -n 60
    done
    exit 1
fi
echo "All Windows tests passed under Wine."
