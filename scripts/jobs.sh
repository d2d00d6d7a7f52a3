# The number of build and test jobs the scripts run at once: KORVANE_JOBS when it is set (a whole
# number from 1), else one per processor. Sourced by test.sh, run.sh and bench.sh.
korvane_jobs() {
  local jobs="${KORVANE_JOBS:-}"
  if [ -z "$jobs" ]; then
    nproc
    return
  fi
  if [[ ! "$jobs" =~ ^[1-9][0-9]*$ ]]; then
    echo "KORVANE_JOBS must be a whole number from 1, not \"$jobs\"." >&2
    return 1
  fi
  echo "$jobs"
}
