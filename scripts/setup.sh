#!/usr/bin/env bash
# Installs the Debian packages the project needs. Idempotent: installs only
# what is missing and refreshes the package lists at most once per run.
#   setup.sh            everything: the programs, the tests, benchmarks,
#                       fuzzing and the package checks
#   setup.sh programs   only what building and running the three programs
#                       needs (scripts/run.sh)
set -euo pipefail

# Building the programs; qt6-svg-dev brings Qt's SVG image and icon plugins,
# and libxkbcommon-dev is what Qt's Gui CMake package looks for (without it
# every configure says it could not find XKB). qt6-wayland is the window's
# platform plugin on Wayland sessions.
programs=(
  build-essential cmake ninja-build pkg-config
  libsqlite3-dev libhidapi-dev libudev-dev
  zlib1g-dev libminizip-dev libpugixml-dev libcurl4-openssl-dev libssl-dev
  qt6-base-dev qt6-svg-dev libxkbcommon-dev qt6-wayland libxcb1-dev libxcb-xinput-dev
  libcli11-dev nlohmann-json3-dev
)
# Tests, benchmarks, fuzzing, formatting and the package's checks.
checks=(
  clang-format git libcpp-httplib-dev curl
  libgtest-dev libgmock-dev libbenchmark-dev sqlite3 util-linux jq clang libclang-rt-dev
  desktop-file-utils appstream dbus man-db groff-base dpkg-dev lintian
)

case "${1:-all}" in
  programs) packages=("${programs[@]}") ;;
  all) packages=("${programs[@]}" "${checks[@]}") ;;
  *) echo "usage: setup.sh [programs]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
