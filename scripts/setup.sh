#!/usr/bin/env bash
# Installs every Debian package Kartello needs to build, run and test.
# Safe to run again: it only asks apt for what is missing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libqt6printsupport6 libgl-dev
  libx11-dev  # the keyboard's lock indicators for the status bar
  libgtest-dev
  # pictures: SVG, the extra raster formats (TIFF, WebP), Windows and enhanced
  # metafiles, and EPS rendered by Ghostscript
  qt6-svg-dev qt6-image-formats-plugins libwmf-dev libemf2svg-dev ghostscript
  # fuzzing and sanitizers (clang's libFuzzer runtime)
  clang libclang-rt-14-dev
  # fonts: "Arial" resolves to Liberation Sans
  fonts-liberation fontconfig
  # desktop integration: opening addresses and help, checking the desktop entry
  xdg-utils desktop-file-utils
  # seeing the program as a person does
  xvfb xauth imagemagick xdotool
  # independent checkers used by the tests
  zint libzint-dev zbar-tools poppler-utils python3 python3-vobject python3-ldap
  # a private CUPS scheduler with a PDF queue for the printing tests
  cups-daemon cups-client printer-driver-cups-pdf
  # the address database benchmark's side-by-side reference
  sqlite3
  # label stock definitions the shipped catalogue is built from
  glabels-data
  # the word list the shipped spelling dictionary is built from
  wamerican
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
