#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything and runs every test through CTest:
#   1. a normal build with warnings as errors and all tests, and the install from it (tools/check-install.sh),
#   2. a build with AddressSanitizer and UndefinedBehaviorSanitizer running the tests again,
#   3. a build with ThreadSanitizer running the analysis and window tests, where the worker thread meets the windows,
#   4. the fuzz targets (clang, libFuzzer) for a fixed time each,
#   5. the proof that tools/setup-debian.sh names every Debian package these builds use.
# Usage: bash tools/run-tests.sh (as root or as a user with sudo; root is asked for only to install)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-debian.sh

# The formatting of every tracked C++ file, before anything is built.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run -Werror
else
    find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -r clang-format --dry-run -Werror
fi

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKB_BUILD_BENCH=ON -DKB_WERROR=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs"
bash tools/check-install.sh build/test

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKB_SANITIZE=ON -DKB_BUILD_BENCH=OFF
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"

# Only the analysis and window tests are built and run under ThreadSanitizer. QProcess forks from a process with
# threads, which the sanitizer allows only when told to; without address randomisation its memory layout fits
# every kernel.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKB_TSAN=ON -DKB_BUILD_BENCH=OFF
mapfile -t tsan_tests < <(ctest --test-dir build/tsan -N -L '^(analysis|ui)$' | sed -n 's/^ *Test *#[0-9]*: //p')
cmake --build build/tsan -j "$jobs" --target "${tsan_tests[@]}"
TSAN_OPTIONS="halt_on_error=1 die_after_fork=0 suppressions=$PWD/tools/tsan.supp" \
    setarch "$(uname -m)" -R ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L '^(analysis|ui)$'

builds=(build/test build/asan build/tsan)
if [ -f tests/fuzz/CMakeLists.txt ]; then
    builds+=(build/fuzz)
    CC=clang CXX=clang++ cmake -S tests/fuzz -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build/fuzz -j "$jobs"
    ctest --test-dir build/fuzz --output-on-failure
fi

bash tools/check-packages.sh "${builds[@]}"
