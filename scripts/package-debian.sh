#!/usr/bin/env bash
# Builds the Debian package BUILD_DIR/lumora_<version>_<arch>.deb (BUILD_DIR default build-deb):
# a release build with the hardening flags of Debian and without the online update (the system
# updates what it installed), then CPack. Needs what scripts/setup-debian.sh installs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build-deb}
export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}
for flags in CFLAGS CXXFLAGS CPPFLAGS LDFLAGS; do
    export "$flags=$(dpkg-buildflags --get "$flags")"
done
# The preprocessor's hardening flags go with the compilers' (CMake reads no CPPFLAGS).
export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMORA_SELF_UPDATE=OFF \
      -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
cmake --build "$build" --parallel "$(nproc)" --target lumora lumora_packagefiles
cd "$build"
cpack -G DEB
ls -1 "$PWD"/lumora_*.deb
