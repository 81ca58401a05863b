# The environment Debian's emscripten needs on these machines; sourced by the
# web build's scripts.
export EMSDK_PYTHON=${EMSDK_PYTHON:-/usr/bin/python3}
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if ! command -v emcc >/dev/null; then
  echo "web: emcc not found: tools/install-deps --web installs Debian's emscripten" >&2
  exit 1
fi
