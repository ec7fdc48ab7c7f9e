#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test the suite.
# Only missing packages are installed; nothing happens when all are present.
set -euo pipefail

packages=(
  cmake ninja-build g++ ccache pkg-config lld
  qt6-base-dev qt6-svg-dev libgl-dev
  qt6-multimedia-dev  # the about box's movie, with the players Qt's backend needs
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  libsqlite3-dev sqlite3 libgsf-1-dev libgcab-dev gcab
  zlib1g-dev liblzo2-dev libcrypto++-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  fonts-noto-cjk  # without a Chinese font every Chinese text shows as boxes, and the Chinese manual cannot be built
  poppler-utils  # the printing tests read back the PDF pages they print
  qt6-translations-l10n  # Qt's file dialogs and standard buttons in the interface language
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo > /dev/null; then
    echo "Installing packages needs root: run this as root, or install sudo." >&2
    exit 1
  fi
  sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
