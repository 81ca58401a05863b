#!/bin/sh
# An installed copy (cmake --install into a temporary prefix), started from
# another folder, rides the test track and tells its version.
set -eu
build=$1
version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
cd /
test "$("$prefix/bin/stuntline" --version)" = "stuntline $version"
printf '0.0 key Up down\n' > "$prefix/ride.txt"
XDG_STATE_HOME="$prefix/state" "$prefix/bin/stuntline" --headless --scene TestTrack --frames 120 \
  --data-dir "$prefix/data" --input "$prefix/ride.txt" --report "$prefix/report.json"
grep -q '"scene": "TestTrack"' "$prefix/report.json"
grep -q '"accelerate": true' "$prefix/report.json"
for f in applications/io.github.stuntline.Stuntline.desktop metainfo/io.github.stuntline.Stuntline.metainfo.xml \
         icons/hicolor/scalable/apps/io.github.stuntline.Stuntline.svg stuntline/assets/fonts/DejaVuSans.ttf; do
  test -f "$prefix/share/$f" || { echo "not installed: share/$f"; exit 1; }
done
# The icon's pictures: PNGs of their folder's size.
for size in 32 48 64 128 256 512; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/io.github.stuntline.Stuntline.png"
  test -f "$png" || { echo "not installed: $png"; exit 1; }
  header=$(od -A n -t x1 -N 24 "$png" | tr -d ' \n')
  width=$(printf '%d' "0x$(echo "$header" | cut -c33-40)")
  height=$(printf '%d' "0x$(echo "$header" | cut -c41-48)")
  test "$(echo "$header" | cut -c1-16)" = 89504e470d0a1a0a || { echo "not a PNG: $png"; exit 1; }
  test "$width" = "$size" && test "$height" = "$size" || { echo "$png is ${width}x${height}"; exit 1; }
done
echo "installed copy rides"
