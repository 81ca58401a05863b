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
echo "installed copy rides"
