#!/usr/bin/env bash
# The sanitized build: a clang build of its own (build-fuzz/), every library
# checked by the address and undefined-behaviour sanitizers. Builds the fuzz
# targets and the data-exchange tests there, runs each fuzz target for a
# while from seeds it writes afresh, then the exchange tests (the upload's
# against the test FTP server included), which pass only when no sanitizer
# reports anything:
#   fuzz/run.sh [seconds per target, default 15] [target ...]
# A target is a fuzz target's name, or "tests" for the exchange tests;
# without any, all of them run.
# New inputs that reach further are kept in build-fuzz/fuzz-corpus/<target>;
# an input that fails is saved as build-fuzz/fuzz-artifacts/<target>-crash-...
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-15}"
shift || true
build=build-fuzz
# The test executables that also run here.
sanitized_tests=(test_exchange)

targets=("$@")
run_tests=0
if [ ${#targets[@]} -eq 0 ]; then
  run_tests=1
else
  for i in "${!targets[@]}"; do
    if [ "${targets[$i]}" = tests ]; then
      run_tests=1
      unset 'targets[i]'
    fi
  done
  targets=("${targets[@]}")
fi
to_build=(fuzz_targets)
[ $run_tests -eq 1 ] && to_build+=("${sanitized_tests[@]}")

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLEV_FUZZ=ON >/dev/null
cmake --build "$build" --target "${to_build[@]}" --parallel "$(nproc)"

if [ $# -eq 0 ]; then
  for bin in "$build"/fuzz-bin/fuzz_*; do targets+=("$(basename "$bin")"); done
fi

mkdir -p "$build/fuzz-artifacts"
status=0
for t in ${targets[@]+"${targets[@]}"}; do
  seeds="$build/fuzz-seeds/$t" corpus="$build/fuzz-corpus/$t" tmp="$build/fuzz-tmp/$t"
  log="$build/fuzz-logs/$t.log"
  rm -rf "$seeds" "$tmp"
  mkdir -p "$seeds" "$corpus" "$tmp" "$(dirname "$log")"
  TMPDIR="$tmp" "$build/fuzz-bin/$t" -lev_seeds="$seeds"
  if TMPDIR="$tmp" "$build/fuzz-bin/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/fuzz-artifacts/$t-" "$corpus" "$seeds" >"$log" 2>&1; then
    echo "$t: $(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}') inputs in ${seconds} s, no failure"
  else
    echo "$t FAILED (log: $log):"
    tail -n 60 "$log"
    status=1
  fi
  rm -rf "$tmp"
done

if [ $run_tests -eq 1 ]; then
  labels="^($(IFS='|'; echo "${sanitized_tests[*]}"))\$"
  log="$build/sanitized-tests.log"
  started=$SECONDS
  # A sanitizer's report ends its test with a failure (UBSan does not
  # recover in this build; leaks are reported when a test ends). The tests
  # of a peak of resident memory run in the ordinary build only: here the
  # address sanitizer's shadow memory and held-back blocks count as the
  # process's own.
  memory_tests='AGibibyteLineIsRefusedWithoutBeingReadWhole|ALargeFileIsImportedInLittleMoreMemoryThanItsSize'
  if (cd "$build" && QT_QPA_PLATFORM=offscreen UBSAN_OPTIONS=print_stacktrace=1 \
      ctest -L "$labels" -E "$memory_tests" --parallel "$(nproc)" --timeout 600 --output-on-failure) >"$log" 2>&1; then
    echo "sanitized tests (${sanitized_tests[*]}): $(grep -m1 'tests passed' "$log") in $((SECONDS - started)) s"
  else
    echo "sanitized tests FAILED (log: $log):"
    grep -E -A40 'Sanitizer|runtime error|\*\*\*Failed|Failed  |Exception' "$log" | head -n 200
    grep -A30 'tests passed' "$log"
    status=1
  fi
fi
exit $status
