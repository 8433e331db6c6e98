#!/usr/bin/env bash
# What a JPEG decoded at M/8 loses, by picture and by margin: for each corpus JPEG of at least
# 1200x1000 and each screen (3840x2160, 2560x1440, 1920x1080, 1366x768), the PSNR of ImageMagick's
# Lanczos of `djpeg -scale M/8` against its Lanczos of the full decode (16 bits), for every M/8
# that covers the copy, with the margin (decode / copy) and the file's bits per pixel. Vorkel's
# resampling of a decode equals ImageMagick's to about 75 dB, so these are Vorkel's figures; the
# decode-scale rule in src/core/imaging/jpeg/jpeg_reader.cpp (DecodeFloor) is chosen from them.
# Usage: bench/decode_scale_quality.sh   (takes a few minutes)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
vorkel_install_missing imagemagick libjpeg-turbo-progs python3 python3-numpy
testdata="${VORKEL_TESTDATA_DIR:-../shared/testdata}/jpeg"
if [ ! -f "$testdata/MANIFEST.tsv" ]; then
  echo "decode_scale_quality: $testdata is absent (outside this workplace): nothing to measure" >&2
  exit 0
fi
exec /usr/bin/python3 bench/decode_scale_quality.py "$testdata"
