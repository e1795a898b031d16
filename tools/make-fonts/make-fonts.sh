#!/bin/sh
# Makes data/fonts again from the Debian font packages. Run from the clone's
# top folder; needs root (or sudo) the first time to install the packages.
set -e
for p in hershey-fonts-data fonts-dejavu-core libfreetype-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  apt-get install -y --no-install-recommends $missing
fi
cmake -S . -B build-fonts -G Ninja -DZK_BUILD_FONT_TOOL=ON -DZK_BUILD_APP=OFF -DZK_BUILD_BENCH=OFF >/dev/null
cmake --build build-fonts -j 2 --target make-fonts
rm -rf data/fonts/TEXT data/fonts/ROMAN data/fonts/SOLID
build-fonts/tools/make-fonts/make-fonts /usr/share/hershey-fonts \
  /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf data/fonts
cp /usr/share/doc/hershey-fonts-data/copyright data/fonts/TEXT/NOTICE
cp /usr/share/doc/hershey-fonts-data/copyright data/fonts/ROMAN/NOTICE
cp /usr/share/doc/fonts-dejavu-core/copyright data/fonts/SOLID/NOTICE
