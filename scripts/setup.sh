#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test, if any
# are missing. Runs apt-get as root, or through sudo otherwise.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libsqlite3-dev libbullet-dev libbox2d-dev librecast-dev
  libsdl2-dev libglew-dev libgl-dev libgl1-mesa-dri libopenal-dev
  nlohmann-json3-dev libstb-dev libcpp-httplib-dev libenet-dev
  fonts-dejavu-core
  libhiredis-dev redis-server
  libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
  clang-16 libclang-rt-16-dev
  # The quicker linker; the build falls back to lld or ld without it.
  mold
  libpqxx-dev libssl-dev postgresql-15
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "setup: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
