#!/usr/bin/env bash
# Sets up the machine, builds Kartello twice (normal, and the engine with
# AddressSanitizer + UndefinedBehaviorSanitizer) and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

echo "== build and test (RelWithDebInfo)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2
ctest --test-dir build -j2 --output-on-failure

echo "== build and test the engine with sanitizers"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKARTELLO_SANITIZE=ON -DKARTELLO_GUI=OFF -DKARTELLO_BENCH=OFF
cmake --build build-asan -j2
ctest --test-dir build-asan -j2 --output-on-failure

echo "== fuzz the readers of outside bytes (bounded time)"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKARTELLO_GUI=OFF -DKARTELLO_FUZZ=ON -DKARTELLO_BENCH=OFF
cmake --build build-fuzz -j2
ctest --test-dir build-fuzz -j2 --output-on-failure
