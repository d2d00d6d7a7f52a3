#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it (on a virtual display when there is
# no display).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
jobs="$(korvane_jobs)"
bash scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF >/dev/null
cmake --build build/release -j"$jobs"
source scripts/virtual_display.sh
use_display
build/release/korvane
