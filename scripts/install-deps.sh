#!/usr/bin/env bash
# Installs the Debian 12 packages the game, its tests and its window build need.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libepoxy-dev libimgui-dev libstb-dev
  libbullet-dev libglm-dev nlohmann-json3-dev libsqlite3-dev libspdlog-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0 clang libclang-rt-14-dev sqlite3 clang-format ccache)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
