#!/usr/bin/env bash
# Installs the Debian 12 packages that Tamsel and its tests need, when any is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libglib2.0-dev shared-mime-info fonts-liberation2 fonts-wine
  fonts-dejavu-core fonts-noto-core fonts-noto-cjk
  libmediainfo-dev libmediainfo0v5
  ffmpeg mencoder mplayer
  dvdauthor genisoimage lsdvd libdvdnav-dev
  libgtest-dev xvfb xauth
  dpkg-dev desktop-file-utils appstream
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
