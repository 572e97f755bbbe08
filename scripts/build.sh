#!/usr/bin/env bash
# Configures and builds Levrona with Ninja in build/: everything, or the
# targets given (scripts/build.sh --target program_folder). LEV_BUILD_JOBS
# sets how many compile jobs run at once (default: one per processor).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${LEV_BUILD_JOBS:-$(nproc)}"
if ! [[ "$jobs" =~ ^[1-9][0-9]*$ ]]; then
  echo "LEV_BUILD_JOBS must be a whole number of jobs, 1 or more (it is \"$jobs\")" >&2
  exit 2
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$jobs" "$@"
