#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Vendaro need.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache lld
  qt6-base-dev qt6-base-private-dev qt6-serialport-dev qt6-translations-l10n libgl-dev
  libsqlite3-dev libxlsxwriter-dev libzip-dev libexpat1-dev libsodium-dev
  libgtest-dev poppler-utils zbar-tools qpdf python3-openpyxl cups-client sqlite3
  xvfb xauth fonts-dejavu-core fonts-liberation2
)

# One dpkg query for the whole list: a built tree is checked in a moment.
declare -A ok=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && ok[$name]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true)
missing=()
for p in "${PACKAGES[@]}"; do
  [ -n "${ok[$p]:-}" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "sudo is not installed: run as root: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
