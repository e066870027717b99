#!/usr/bin/env bash
# Renders kelvo-messenger.svg into the committed bundle icons. Run by hand after changing the
# drawing (needs rsvg-convert from librsvg2-bin); the build only reads the outputs.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for size in 16 24 32 48 64 128 256 512; do
  rsvg-convert -w "$size" -h "$size" kelvo-messenger.svg -o "$tmp/$size.png"
done
cp "$tmp/32.png" 32x32.png
cp "$tmp/128.png" 128x128.png
cp "$tmp/256.png" 128x128@2x.png
for size in 16 24 32 48 64 128 256 512; do
  mkdir -p "hicolor/${size}x${size}/apps"
  cp "$tmp/$size.png" "hicolor/${size}x${size}/apps/com.quillarn.kelvomessenger.png"
done
mkdir -p hicolor/scalable/apps
cp kelvo-messenger.svg hicolor/scalable/apps/com.quillarn.kelvomessenger.svg
# The ICO's first image is the 32 x 32 one: the build takes the default window icon from it.
/usr/bin/python3 pack_icons.py ico icon.ico "$tmp"/{32,16,24,48,64,256}.png
/usr/bin/python3 pack_icons.py icns icon.icns "$tmp"/{32,64,128,256,512}.png
