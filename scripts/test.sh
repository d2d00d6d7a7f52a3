#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer and with
# warnings as errors, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
jobs="$(korvane_jobs)"
bash scripts/deps.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON -DKORVANE_TESTS=ON -DKORVANE_BENCH=ON \
  -DKORVANE_WERROR=ON >/dev/null
cmake --build build/test -j"$jobs"
export QT_QPA_PLATFORM=offscreen
# The leak check's tracer misreads the dynamic TLS blocks of libraries loaded at run time (Qt's
# image plugins) on this glibc and dies with signal 11 after a passing test, depending on where
# the blocks land; static TLS, stacks and the heap are still scanned.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd build/test
ctest --output-on-failure -j"$jobs"
