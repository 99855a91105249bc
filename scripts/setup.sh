#!/usr/bin/env bash
# Installs every build, test and run dependency with apt-get. Does nothing
# when all packages are already present.
set -euo pipefail
packages=(
  g++ cmake ninja-build pkg-config lld
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n libgl-dev
  libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev poppler-utils
  fonts-ipafont-gothic fonts-ipafont-mincho
  xvfb xauth
  clang libclang-rt-14-dev
  xdotool x11-xserver-utils x11-utils imagemagick openbox xclip
  at-spi2-core python3-pyatspi dbus-x11
  desktop-file-utils appstream lintian dpkg-dev file librsvg2-bin
  g++-mingw-w64-x86-64-posix
)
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
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
