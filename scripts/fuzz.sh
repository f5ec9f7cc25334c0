#!/usr/bin/env bash
# Runs every fuzz target for SECONDS seconds, all at once, on a build
# configured with -DZV_FUZZ=ON (test.sh's sanitizer build is one).
#   scripts/fuzz.sh SECONDS [BUILD_DIR] [TARGET...]
# Each target keeps its corpus in BUILD_DIR/fuzz-corpus/<target> (started from
# the seeds the fuzz program writes) and its findings in
# BUILD_DIR/fuzz-findings/<target>. Exits 1 when any target found a crash,
# a sanitizer report, a timeout or an out-of-memory, after printing the log
# and the reproducer of each.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh SECONDS [BUILD_DIR] [TARGET...]}
build=${2:-build/asan}
shift $(( $# >= 2 ? 2 : $# ))
program="$build/fuzz/zv_fuzz"
if [ ! -x "$program" ]; then
  echo "no fuzz program at $program: configure the build with -DZV_FUZZ=ON" >&2
  exit 2
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <("$program" --list-targets)
fi

seeds="$build/fuzz-seeds"
rm -rf "$seeds"
"$program" --write-seeds "$seeds" || exit 1

declare -A pids
for target in "${targets[@]}"; do
  corpus="$build/fuzz-corpus/$target"
  findings="$build/fuzz-findings/$target"
  mkdir -p "$corpus" "$findings" "$seeds/$target"
  ZV_FUZZ_TARGET="$target" "$program" "$corpus" "$seeds/$target" \
    -max_total_time="$seconds" -max_len=4096 -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$findings/log.txt" 2>&1 &
  pids[$target]=$!
done

failed=0
for target in "${targets[@]}"; do
  log="$build/fuzz-findings/$target/log.txt"
  if wait "${pids[$target]}"; then
    runs=$(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
    speed=$(grep -m1 -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$')
    echo "fuzz $target: ${runs:-?} runs, ${speed:-?}/s, nothing found"
  else
    failed=1
    echo "fuzz $target: FOUND A FAULT" >&2
    tail -n 60 "$log" >&2
    for finding in "$build/fuzz-findings/$target"/{crash,leak,timeout,oom}-*; do
      [ -e "$finding" ] || continue
      echo "reproducer $finding (base64): $(base64 -w0 "$finding")" >&2
      echo "replay: ZV_FUZZ_TARGET=$target $program $finding" >&2
    done
  fi
done
exit $failed
