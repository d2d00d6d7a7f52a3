#!/usr/bin/env bash
# Installs what is missing, builds the benchmarks without sanitizers and runs them: every one, or
# those named (bench_schedule ...). Arguments from "--" on go to each benchmark
# (--benchmark_filter=..., --benchmark_repetitions=7). The window benchmarks run on the real
# window system: on the display, or with none on a virtual one.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
jobs="$(korvane_jobs)"
bash scripts/deps.sh
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DKORVANE_TESTS=OFF -DKORVANE_BENCH=ON "${launcher[@]}" >/dev/null
names=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do names+=("$1"); shift; done
[ $# -gt 0 ] && shift
if [ ${#names[@]} -gt 0 ]; then
  cmake --build build/bench -j"$jobs" --target "${names[@]}"
else
  cmake --build build/bench -j"$jobs"
  for b in build/bench/bench/bench_*; do [ -f "$b" ] && [ -x "$b" ] && names+=("$(basename "$b")"); done
fi
source scripts/virtual_display.sh
use_display
for name in "${names[@]}"; do
  echo "== $name"
  "build/bench/bench/$name" "$@"
done
