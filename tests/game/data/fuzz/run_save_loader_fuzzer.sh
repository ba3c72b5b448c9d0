#!/usr/bin/env bash
# Builds the save loader fuzzer with clang++ and runs it for a bounded time.
# Usage: run_save_loader_fuzzer.sh CLANGXX SOURCE_ROOT GENERATED_DIR WORK_DIR SECONDS
# Exits 77 (reported by ctest as skipped) when clang++ is not available.
set -euo pipefail

clangxx="$1"
source_root="$2"
generated_dir="$3"
work_dir="$4"
seconds="$5"
here="$(cd "$(dirname "$0")" && pwd)"

if [ -z "$clangxx" ] || ! command -v "$clangxx" >/dev/null 2>&1; then
  echo "clang++ not found: the save loader fuzzer is skipped"
  exit 77
fi

mkdir -p "$work_dir"
cmake -S "$here/project" -B "$work_dir/build" -G Ninja \
  -DCMAKE_CXX_COMPILER="$clangxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOLVANE_SOURCE_ROOT="$source_root" -DTOLVANE_GENERATED_DIR="$generated_dir" >"$work_dir/configure.log"
cmake --build "$work_dir/build" -j 4 >"$work_dir/build.log" || { cat "$work_dir/build.log"; exit 1; }

# libFuzzer reports a finding with exit code 77 by default, which ctest would
# take for "skipped"; findings and timeouts must fail the test.
# The corpus grows in the work folder across runs; the seeds stay read-only.
mkdir -p "$work_dir/corpus" "$work_dir/artifacts"
"$work_dir/build/save_loader_fuzzer" \
  -max_total_time="$seconds" -timeout=10 -error_exitcode=1 -timeout_exitcode=1 -rss_limit_mb=2048 -print_final_stats=1 \
  -dict="$here/save.dict" -artifact_prefix="$work_dir/artifacts/" \
  "$work_dir/corpus" "$here/seeds"
