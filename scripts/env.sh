# Sourced by the scripts: one place for the Wine and build settings.
VELMORA_ROOT=${VELMORA_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEPREFIX=${WINEPREFIX:-$VELMORA_ROOT/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# Wine takes the Windows code page from the locale: without one it is not the Western one the
# program and its tests are written for.
if [ -z "${LC_ALL:-}${LC_CTYPE:-}${LANG:-}" ]; then export LANG=C.UTF-8; fi
export TZ=${TZ:-CET-1CEST,M3.5.0,M10.5.0/3}
BUILD_DIR=${BUILD_DIR:-$VELMORA_ROOT/build/out}
