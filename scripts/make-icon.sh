#!/usr/bin/env bash
# Draws app/icon/tolvane.ico, the icon of tolvane.exe, from its source drawing
# app/icon/tolvane.svg: one image each at 16, 32, 48 and 256 pixels, the
# three small ones as bitmaps (what every Windows reads), the large one as PNG
# (what Explorer uses for big views). The .ico is committed; only this script
# needs the drawing tools, which it installs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh icon

tmp=$(mktemp -d "${TMPDIR:-/tmp}/tolvane-icon.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
for size in 16 32 48 256; do
  rsvg-convert -w "$size" -h "$size" app/icon/tolvane.svg -o "$tmp/$size.png"
done
icotool --create --output=app/icon/tolvane.ico \
  "$tmp/16.png" "$tmp/32.png" "$tmp/48.png" --raw="$tmp/256.png"
icotool --list app/icon/tolvane.ico
