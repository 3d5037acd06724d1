#!/usr/bin/env bash
# Installs what the programs need, builds the three programs (korvane,
# korvanectl, korvane-virtual-mouse; no tests or benchmarks) in build/ and
# starts the desktop application against a freshly started virtual mouse (a
# receiver with its mouse linked). Extra arguments go to korvane.
set -euo pipefail
cd "$(dirname "$0")/.."

say() { echo "run.sh: $*"; }

say "checking the Debian packages the programs need"
bash scripts/setup.sh programs
if [[ -x build/bin/korvane ]]; then
  say "building what changed in korvane, korvanectl and korvane-virtual-mouse (build/)"
else
  say "building korvane, korvanectl and korvane-virtual-mouse in build/, without tests or benchmarks:"
  say "the first build takes about 6 minutes on two cores (this machine has $(nproc))"
fi
started=$SECONDS
cmake --preset programs >/dev/null
cmake --build --preset programs -j "$(nproc)"
say "built in $((SECONDS - started)) s; starting korvane against a virtual mouse"
KORVANE_NO_BUILD=1 exec scripts/run-desktop.sh "$@"
