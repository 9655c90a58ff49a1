#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments are
# passed to the game (for example --headless --seconds 5).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DFD_TESTS=OFF >/dev/null
ninja -C build moped
exec build/moped "$@"
