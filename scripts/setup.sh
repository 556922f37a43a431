#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the window need.
# Idempotent: does nothing when everything is present. As root it installs with
# apt-get; otherwise it prints the command to run and fails.
#
# --web adds what the browser build and its test need: emscripten, Debian's
# chromium, fonttools (the font cut), the source packages' deb-src entry
# (scripts/web-libs.sh builds SDL2, SDL2_mixer and Bullet from them) and the
# test's Node packages from the npm registry (tests/web/package-lock.json).
set -euo pipefail
cd "$(dirname "$0")/.."
web=false
[ "${1:-}" = "--web" ] && web=true

PACKAGES=(
  build-essential cmake pkg-config python3 clang-format
  libbullet-dev
  libsdl2-dev libsdl2-mixer-dev
  libgl-dev libgles-dev libegl-dev libgl1-mesa-dri
  libsqlite3-dev
  libssl-dev
  nlohmann-json3-dev
  libglm-dev
  libstb-dev
  libcli11-dev
  libgtest-dev libgmock-dev
  libbenchmark-dev
  fonts-wqy-microhei
  xvfb xauth
  clang-14 libclang-rt-14-dev
)
if $web; then
  PACKAGES+=(emscripten chromium python3-fonttools dpkg-dev)
  # Debian's Node and npm, unless a Node with its own npm is installed.
  command -v node >/dev/null || PACKAGES+=(nodejs)
  command -v npm >/dev/null || PACKAGES+=(npm)
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

# apt-get source needs a deb-src entry, which the stock sources lack; it goes
# in a file of its own.
DEB_SRC=/etc/apt/sources.list.d/formdash-deb-src.list
need_deb_src=false
if $web && ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_deb_src=true
fi

# The source twins of the machine's own Debian entries (the suites of this
# release: the main archive, its updates and its security fixes, whose
# versions the installed packages may have), in the one-line format. Other
# vendors' entries have no sources to offer and are left out.
debian_deb_src() {
  local codename
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  # deb822 files: a paragraph per entry.
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v codename="$codename" '
      function emit(   n, uris, suites, i, j, options) {
        if (types !~ /(^| )deb( |$)/ || enabled == "no" || uri == "" || suite == "") return
        options = keyring != "" ? "[signed-by=" keyring "] " : ""
        n = split(uri, uris, " "); split(suite, suites, " ")
        for (i = 1; i <= n; ++i)
          for (j in suites)
            if (suites[j] ~ ("^" codename "(-|$)")) print "deb-src " options uris[i] " " suites[j] " " components
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { emit(); types = uri = suite = components = keyring = enabled = ""; next }
      { key = tolower($1); sub(/^[^:]*:[ \t]*/, "") }
      key == "types:" { types = $0 } key == "uris:" { uri = $0 } key == "suites:" { suite = $0 }
      key == "components:" { components = $0 } key == "signed-by:" { keyring = $0 } key == "enabled:" { enabled = $0 }
      END { emit() }' "$file"
  done
  # One-line files: "deb [options] URI suite components".
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk -v codename="$codename" '
      $1 != "deb" { next }
      { suite = $3; if ($2 ~ /^\[/) for (i = 2; i <= NF; ++i) if ($i ~ /\]$/) { suite = $(i + 2); break } }
      suite ~ ("^" codename "(-|$)") { $1 = "deb-src"; print }' "$file"
  done
}

web_node_packages() {
  # The browser test's driver, exactly as locked, from the npm registry.
  if $web && { [ ! -d tests/web/node_modules ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; }; then
    echo "setup: installing the browser test's Node packages (tests/web)"
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error) && touch tests/web/node_modules
  fi
}

if [ ${#missing[@]} -eq 0 ] && ! $need_deb_src; then
  web_node_packages
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  if $need_deb_src; then
    echo "setup: not root; add a deb-src entry for Debian's main archive to the apt sources" >&2
  fi
  if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: not root; run:  sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  fi
  exit 1
fi
if $need_deb_src; then
  echo "setup: adding the Debian source packages' entries ($DEB_SRC)"
  debian_deb_src >"$DEB_SRC"
  [ -s "$DEB_SRC" ] || { rm -f "$DEB_SRC"; echo "setup: no Debian archive among the apt sources to take source packages from" >&2; exit 1; }
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
web_node_packages
