#!/usr/bin/env bash
# Builds the program and starts it from its program folder build/bin/.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel "$(nproc)" --target lumora
exec "$build/bin/lumora" "$@"
