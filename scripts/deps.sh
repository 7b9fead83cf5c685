#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Zarvello developers
# Installs the Debian packages the build and the tests need, only those that are missing.
# Sourced by scripts/run and scripts/test.
PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev qt6-base-dev-tools
  zlib1g-dev liblzma-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth openbox x11-utils
  fonts-dejavu-core
)
PACKAGES+=(python3)

install_missing_packages() {
  local missing=()
  local p
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Installing: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
  fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
PACKAGES+=(xdotool)
PACKAGES+=(xdg-utils desktop-file-utils)
PACKAGES+=(libmpg123-dev)
PACKAGES+=(qt6-multimedia-dev)
PACKAGES+=(libavcodec-dev libavutil-dev libswscale-dev)
