#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need.
# Idempotent: does nothing when everything is present. As root it installs with
# apt-get; otherwise it prints the command to run and fails.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libbullet-dev
  libsdl2-dev libsdl2-mixer-dev
  libgl-dev libgles-dev libegl-dev libgl1-mesa-dri
  libsqlite3-dev
  libssl-dev
  nlohmann-json3-dev
  libglm-dev
  libstb-dev
  libcli11-dev
  libgtest-dev libgmock-dev
  libbenchmark-dev
  fonts-wqy-microhei
  xvfb xauth
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "setup: not root; run:  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
