#!/usr/bin/env bash
# Builds the Debian package korvane-center_<version>_<arch>.deb in
# build-package/ from an optimised build without tests or benchmarks, with
# the distribution's hardening flags (dpkg-buildflags with every hardening
# feature: fortified functions, stack protector, read-only relocations bound
# at start); CPack strips the debug information. Lists the package's contents
# and checks it with lintian, which must report no tag at all, pedantic and
# informational ones included.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake has no CPPFLAGS: the preprocessor's flags go first into the compiler's.
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVANE_BUILD_TESTS=OFF -DKORVANE_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags"
cmake --build build-package -j "$(nproc)"
rm -f build-package/korvane-center_*.deb
(cd build-package && cpack -G DEB)

package=$(ls build-package/korvane-center_*.deb)
dpkg-deb --info "$package"
dpkg-deb --contents "$package"
lintian --pedantic --info --fail-on error,warning,info,pedantic "$package"
echo "built $package"
