#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need. Run as root (or
# with sudo available); does nothing for packages already present.
set -euo pipefail
packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-charts-dev libqt6sql6-ibase libqt6svg6 qt6-qpa-plugins
    firebird3.0-server-core libfbclient2 firebird-dev firebird3.0-utils
    libxlsxwriter-dev libqpdf-dev zlib1g-dev libssl-dev libbenchmark-dev
    fonts-noto-cjk qt6-translations-l10n xvfb xauth imagemagick xdotool xlsx2csv poppler-utils
    breeze-icon-theme file
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -q
    "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
