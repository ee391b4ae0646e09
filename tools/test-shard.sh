#!/usr/bin/env bash
# Runs one share of a Qt Test program's test functions, so that CTest can run the shares of a long test side by side
# instead of waiting for the whole program on one core. The program names its functions (-functions); share <k> of
# <n> takes every n-th of them from the k-th on (k counts from 1), and Qt Test runs initTestCase and cleanupTestCase
# around any selection. Every function lands in exactly one share, also one added later.
# Usage: bash tools/test-shard.sh <test program> <k> <n> [argument...]
set -euo pipefail
(($# >= 3)) || { echo "usage: test-shard.sh <test program> <k> <n> [argument...]" >&2; exit 2; }
program=$1 share=$2 shares=$3
shift 3

mapfile -t functions < <("$program" -functions | sed -n 's/()$//p')
((${#functions[@]})) || { echo "test-shard: $program names no test functions" >&2; exit 1; }
mine=()
for i in "${!functions[@]}"; do
    if ((i % shares == share - 1)); then
        mine+=("${functions[i]}")
    fi
done
# A share without a function has nothing to run; the program alone would run all of them.
((${#mine[@]})) || exit 0
exec "$program" "$@" "${mine[@]}"
