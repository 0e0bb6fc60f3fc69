#!/usr/bin/env bash
# Installs the Debian packages the build needs, only when one is missing (apt-get, sudo when not root).
# Packages named as arguments are installed too (CI's and the scripts' own tools).
set -euo pipefail
TAV_PACKAGES=(build-essential cmake pkg-config git libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libsdl2-ttf-dev libpng-dev libcurl4-openssl-dev libcpp-httplib-dev
  nlohmann-json3-dev fonts-dejavu-core fonts-freefont-ttf fonts-wqy-microhei libfontconfig-dev zlib1g-dev)
missing=()
for p in "${TAV_PACKAGES[@]}" "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "==> Installing Debian packages: ${missing[*]}"
  SUDO=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "error: these packages are missing and sudo is not available; as root, run:" >&2
      echo "  apt-get update && apt-get install -y ${missing[*]}" >&2
      exit 1
    fi
    SUDO=(sudo)
  fi
  # sudo resets the environment, so the non-interactive front end is passed through env.
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
