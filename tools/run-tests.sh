#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything and runs every test through CTest:
#   1. a normal build with warnings as errors and all tests, and the install from it (tools/check-install.sh),
#   2. a build with AddressSanitizer and UndefinedBehaviorSanitizer running the tests again,
#   3. a build with ThreadSanitizer running the analysis and window tests, where the worker thread meets the windows,
#   4. the fuzz targets (clang, libFuzzer) for a fixed time each,
#   5. the proof that tools/setup-debian.sh names every Debian package these builds use.
# The four builds are made side by side, and each build's tests start as soon as it is made.
# Usage: bash tools/run-tests.sh (as root or as a user with sudo; root is asked for only to install)
set -euo pipefail
cd "$(dirname "$0")/.."
# Each stage says how long it took, so a slow one shows where the time of the whole command goes.
stage_start=0
stage() {
    echo "run-tests: $1 took $((SECONDS - stage_start)) s"
    stage_start=$SECONDS
}
bash tools/setup-debian.sh

# The formatting of every tracked C++ file, before anything is built.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.h' | xargs -0 -r clang-format --dry-run -Werror
else
    find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -r clang-format --dry-run -Werror
fi

stage "set-up and formatting"

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

# The tests a configured build registers (with a label pattern: only those), the targets a stage builds and runs.
# The window tests' second run under openbox is the same program as the first, so it names no target of its own, and
# the shares of a long test (tools/test-shard.sh) are one program too.
tests_of() {
    ctest --test-dir "$1" -N ${2:+-L "$2"} -LE '^openbox$' | sed -n 's/^ *Test *#[0-9]*: \(tst_[a-z0-9_]*\).*/\1/p' | sort -u
}

# Line tables are all a failing test's report needs; full debug data would make this build a quarter slower.
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DKB_BUILD_BENCH=ON -DKB_WERROR=ON >/dev/null
# The sanitizer builds build only the tests they run (and the stand-in those start), not the program, the tools or
# the layer checks the normal build has built already.
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKB_SANITIZE=ON -DKB_BUILD_BENCH=OFF >/dev/null
mapfile -t asan_tests < <(tests_of build/asan)
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKB_TSAN=ON -DKB_BUILD_BENCH=OFF >/dev/null
mapfile -t tsan_tests < <(tests_of build/tsan '^(analysis|ui)$')
builds=(build/test build/asan build/tsan)
if [ -f tests/fuzz/CMakeLists.txt ]; then
    builds+=(build/fuzz)
    CC=clang CXX=clang++ cmake -S tests/fuzz -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
stage "configuring ${#builds[@]} builds"

# The builds compile the same sources with other settings. One after another, each leaves cores idle while it waits
# for its precompiled headers, its code generators and its last links; side by side they fill each other's gaps. Each
# gets half the cores (twice the cores in all keeps every core busy without holding the memory of a compiler per
# core four times over) and writes to a log of its own, shown when it fails. Each build's tests start as soon as it is
# made, beside the builds still going: the tests keep only about half the cores busy while their windows and
# stand-ins wait, and the last builds' links leave cores idle too. Each test run writes to `test.log` in its build
# folder, shown in this order once all are through.
build_jobs=$(((jobs + 1) / 2))
build() {
    local dir=$1
    shift
    if ! cmake --build "$dir" -j "$build_jobs" "$@" >"$dir/build.log" 2>&1; then
        tail -n 100 "$dir/build.log"
        echo "run-tests: building $dir failed (the whole output: $dir/build.log)" >&2
        return 1
    fi
}
# A build, then its tests (a command and its arguments, run from the project folder); what each took goes to
# `times` in the build folder.
build_and_test() {
    local dir=$1 start=$SECONDS
    shift
    local targets=()
    while [ "$1" != -- ]; do
        targets+=("$1")
        shift
    done
    shift
    build "$dir" "${targets[@]}" || return 1
    local built=$SECONDS
    local status=0
    "$@" >"$dir/test.log" 2>&1 || status=$?
    echo "built in $((built - start)) s, tested in $((SECONDS - built)) s" >"$dir/times"
    return $status
}

# Every test, the window tests both headless and on Xvfb under openbox (tools/with-openbox.sh, label openbox); then
# the install from this build.
run_normal_tests() {
    ctest --test-dir build/test --output-on-failure -j "$jobs" && bash tools/check-install.sh build/test
}
# The sanitizer builds run the window tests headless only: what the window manager changes is stacking and focus,
# which the normal build's run under openbox covers.
run_asan_tests() {
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir build/asan --output-on-failure -j "$jobs" -LE '^openbox$'
}
# Only the analysis and window tests run under ThreadSanitizer. QProcess forks from a process with threads, which
# the sanitizer allows only when told to; without address randomisation its memory layout fits every kernel.
run_tsan_tests() {
    TSAN_OPTIONS="halt_on_error=1 die_after_fork=0 suppressions=$PWD/tools/tsan.supp" \
        setarch "$(uname -m)" -R ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L '^(analysis|ui)$'
}
# Each fuzzer runs its fixed time on one core: side by side they take that time once, not once each.
run_fuzzers() {
    ctest --test-dir build/fuzz --output-on-failure -j "$jobs"
}

names=(build/test build/asan build/tsan)
pids=()
build_and_test build/test -- run_normal_tests & pids+=($!)
build_and_test build/asan --target "${asan_tests[@]}" -- run_asan_tests & pids+=($!)
build_and_test build/tsan --target "${tsan_tests[@]}" -- run_tsan_tests & pids+=($!)
if [ -d build/fuzz ]; then
    build_and_test build/fuzz -- run_fuzzers & pids+=($!)
    names+=(build/fuzz)
fi
# A failing build or test ends the command; what runs beside it ends with it.
trap 'kill "${pids[@]}" 2>/dev/null || true' EXIT
failed=0
for i in "${!pids[@]}"; do
    status=0
    wait "${pids[$i]}" || status=$?
    [ -f "${names[$i]}/test.log" ] && cat "${names[$i]}/test.log"
    [ -f "${names[$i]}/times" ] && echo "run-tests: ${names[$i]} $(cat "${names[$i]}/times")"
    ((status == 0)) || failed=1
done
trap - EXIT
((failed == 0)) || exit 1
stage "building and testing (normal, sanitizers, fuzzers)"

bash tools/check-packages.sh "${builds[@]}"
stage "package check"
