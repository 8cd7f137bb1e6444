# Sourced by the scripts: one place for the Wine and build settings.
VELMORA_ROOT=${VELMORA_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
export WINEPREFIX=${WINEPREFIX:-$VELMORA_ROOT/build/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export TZ=${TZ:-CET-1CEST,M3.5.0,M10.5.0/3}
BUILD_DIR=${BUILD_DIR:-$VELMORA_ROOT/build/out}
