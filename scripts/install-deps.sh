#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing. Runs as root on a
# fresh Debian machine (or with sudo when not root). With the argument "fuzz", the packages of
# the fuzz build instead: clang and its libFuzzer and sanitizer runtimes.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev qt6-serialport-dev qt6-qpa-plugins
  qt6-translations-l10n
  fonts-dejavu-core
  xvfb xauth openbox x11-utils xdotool
)
if [ "${1:-}" = fuzz ]; then
  packages=(cmake ninja-build clang libclang-rt-14-dev libgtest-dev libgmock-dev)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
