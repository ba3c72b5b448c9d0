#!/usr/bin/env bash
# Builds one of the level format fuzzers with clang++ and runs it for a bounded time.
# Usage: run_format_fuzzer.sh CLANGXX SOURCE_ROOT WORK_DIR SECONDS FUZZER SEEDS
#   FUZZER is level_reader_fuzzer or catalogue_reader_fuzzer; SEEDS the folder of its seeds.
# Exits 77 (reported by ctest as skipped) when clang++ is not available.
set -euo pipefail

clangxx="$1"
source_root="$2"
work_dir="$3"
seconds="$4"
fuzzer="$5"
seeds="$6"
here="$(cd "$(dirname "$0")" && pwd)"

if [ -z "$clangxx" ] || ! command -v "$clangxx" >/dev/null 2>&1; then
  echo "clang++ not found: the $fuzzer is skipped"
  exit 77
fi

# Both fuzzers build together in one folder beside the work folders (their
# tests take turns on it), so the readers compile once.
mkdir -p "$work_dir"
build_dir="$(dirname "$work_dir")/build"
cmake -S "$here/project" -B "$build_dir" -G Ninja \
  -DCMAKE_CXX_COMPILER="$clangxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTOLVANE_SOURCE_ROOT="$source_root" >"$work_dir/configure.log"
cmake --build "$build_dir" --target level_reader_fuzzer catalogue_reader_fuzzer -j 4 >"$work_dir/build.log" ||
  { cat "$work_dir/build.log"; exit 1; }

# libFuzzer reports a finding with exit code 77 by default, which ctest would
# take for "skipped"; findings and timeouts must fail the test.
# The corpus grows in the work folder across runs; the seeds stay read-only.
mkdir -p "$work_dir/corpus" "$work_dir/artifacts"
"$build_dir/$fuzzer" \
  -max_total_time="$seconds" -timeout=10 -error_exitcode=1 -timeout_exitcode=1 -rss_limit_mb=2048 -print_final_stats=1 \
  -max_len=65536 -dict="$here/level.dict" -artifact_prefix="$work_dir/artifacts/" \
  "$work_dir/corpus" "$seeds"
