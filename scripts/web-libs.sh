#!/usr/bin/env bash
# Builds the libraries of the browser build (SDL2, SDL2_mixer, Bullet) from
# Debian's source packages with emscripten, once per set of versions, into a
# cache outside the checkout, and prints that folder. The versions are those of
# the desktop's installed -dev packages and of emscripten, so the web build
# uses the same library versions as the desktop. Its include/ also links the
# header-only libraries (nlohmann-json, glm, stb) from /usr/include.
#
# FORMDASH_CACHE overrides the cache folder (default ~/.cache/formdash), JOBS
# the number of parallel compiles (default: every core).
set -euo pipefail
export NODE_PATH=/usr/share/nodejs

source_of() { dpkg-query -W -f='${source:Package}=${source:Version}' "$1"; }
SDL=$(source_of libsdl2-dev)
MIXER=$(source_of libsdl2-mixer-dev)
BULLET=$(source_of libbullet-dev)
EMSCRIPTEN=$(dpkg-query -W -f='${Version}' emscripten)
RECIPE=1  # raise when the build options below change
key="emscripten-${EMSCRIPTEN}_${SDL}_${MIXER}_${BULLET}_r${RECIPE}"
key=${key//[^A-Za-z0-9._-]/-}
cache=${FORMDASH_CACHE:-$HOME/.cache/formdash}
out="$cache/web-libs/$key"
if [ -f "$out/.complete" ]; then
  echo "$out"
  exit 0
fi

echo "web-libs: building $SDL, $MIXER and $BULLET with emscripten $EMSCRIPTEN (once; cached in $out)" >&2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stage="$out.partial"
rm -rf "$stage"
mkdir -p "$stage/include"
jobs=${JOBS:-$(nproc)}
(
  cd "$work"
  apt-get source -qq "$SDL" "$MIXER" "$BULLET" >/dev/null 2>&1 ||
    { echo "web-libs: apt-get source failed: is the deb-src entry there (scripts/setup.sh --web)?" >&2; exit 1; }
  # apt-get source unpacks into <package>-<upstream version>.
  folder() { local v=${1#*=}; echo "${1%%=*}-${v%-*}"; }
  build() {  # name, source folder, cmake options...
    local name=$1 src=$2
    shift 2
    emcmake cmake -S "$src" -B "build-$name" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" \
      -DCMAKE_PREFIX_PATH="$stage" "$@" >"log-$name.txt" 2>&1 &&
      cmake --build "build-$name" -j "$jobs" >>"log-$name.txt" 2>&1 &&
      cmake --install "build-$name" >>"log-$name.txt" 2>&1 ||
      { tail -n 30 "log-$name.txt" >&2; echo "web-libs: building $name failed" >&2; exit 1; }
  }
  build sdl2 "$(folder "$SDL")" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  # The game synthesises its sounds: the mixer needs no decoders.
  build mixer "$(folder "$MIXER")" -DBUILD_SHARED_LIBS=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON -DSDL2_DIR="$stage/lib/cmake/SDL2"
  build bullet "$(folder "$BULLET")" -DBUILD_SHARED_LIBS=OFF -DINSTALL_LIBS=ON -DBUILD_DEMOS=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
)
for header in nlohmann glm stb; do ln -sfn "/usr/include/$header" "$stage/include/$header"; done
touch "$stage/.complete"
rm -rf "$out"
mv "$stage" "$out"
echo "$out"
