#!/usr/bin/env bash
# Makes the Debian package, complete with its manual pages, on a fresh Debian
# machine as on one set up before: installs what the package needs (the
# build's tools, help2man, the zh_CN locale's sources, dpkg-dev), configures
# build/ again so that it finds them, and builds the package there.
#   scripts/package.sh          then: sudo apt install ./build/tolvane_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh program package
# Configured again: a build folder configured before help2man was there
# remembers that it was not.
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -UTOLVANE_HELP2MAN -UTOLVANE_LOCALEDEF \
  -UTOLVANE_ZH_CN_LOCALE >/dev/null
cmake --build build -j "$(nproc)" --target package
ls build/tolvane_*.deb
