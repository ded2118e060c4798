#!/bin/sh
# Regenerates resources/data/AmericanEnglish.dic from Debian's American
# English word list (package wamerican, installed by scripts/setup.sh).
# Usage: make_dictionary.sh BUILD_DIR (a build with kartello-make-dictionary).
set -eu
here=$(dirname "$0")
build=${1:-build}
words=/usr/share/dict/american-english
cmake --build "$build" --target kartello-make-dictionary
"$build/text/spelling/kartello-make-dictionary" "$here/../../../resources/data/AmericanEnglish.dic" < "$words"
