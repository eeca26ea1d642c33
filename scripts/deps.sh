#!/usr/bin/env bash
# Installs everything Vantil needs to build, test and run on Debian 12. Safe to run again:
# it installs only what is missing and says nothing when all is there.
set -euo pipefail

packages=(
    # build and tests
    cmake ninja-build g++ pkg-config git
    # Qt 6.4: widgets, SQL with SQLite, network, web view, serial port, charts
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-webengine-dev qt6-serialport-dev
    qt6-charts-dev qt6-svg-dev libgl-dev
    # Qt's own texts (file chooser, standard buttons) in German and French
    qt6-translations-l10n
    # outside-world libraries
    libcurl4-openssl-dev libminizip-dev zlib1g-dev qtkeychain-qt6-dev
    # benchmarks
    libbenchmark-dev
    # SQLite's own interface, for the tests that read the logbook's query plans
    libsqlite3-dev
    # the photo metadata tool, the track-format peer, a display for screenshots, fonts
    libimage-exiftool-perl gpsbabel xvfb xauth fonts-dejavu-core
    # outside readers of the KML documents: libxml2's xmllint and GDAL's ogrinfo
    libxml2-utils gdal-bin
    # an independent CSV reader that checks the logbook export; the SMTP relay of the mail tests
    # and the certificate it is given
    python3 python3-aiosmtpd openssl
    # geodesics on the WGS-84 ellipsoid for the airspace outlines
    libgeographiclib-dev
    # zone data the time-zone database is generated from
    tzdata
    # the installer's signature check (gpgv), and gpg to sign the test packages
    gpgv gpg
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    sudo=()
    if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Script libraries of the map pages, the peer tools of the benchmarks and the zone borders of
# the time-zone database (geo-tz), from the npm registry.
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ -f "$root/package-lock.json" ]]; then
    if ! command -v npm >/dev/null; then
        sudo=()
        if [[ $(id -u) -ne 0 ]]; then sudo=(sudo); fi
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq nodejs npm >/dev/null
    fi
    if [[ ! -d "$root/node_modules" || "$root/package-lock.json" -nt "$root/node_modules/.package-lock.json" ]]; then
        (cd "$root" && npm ci --silent --no-audit --no-fund)
    fi
fi
