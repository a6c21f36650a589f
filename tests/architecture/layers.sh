#!/bin/sh
# The layers keep apart (ARCHITECTURE.md): the game (shell/, framework/, rooms/, frontend/ and
# main.cpp) includes no SDL header and nothing of engine/backends/; no engine header outside
# engine/backends/ includes SDL, so the game never gets it through one; and the engine includes
# nothing of the game.
#
#   tests/architecture/layers.sh [SOURCE_DIR]
set -eu
cd "${1:-$(dirname "$0")/../..}"
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]'
status=0
if found=$(grep -rnE "$include(SDL|engine/backends/)" shell framework rooms frontend main.cpp); then
  echo "The game includes the platform, which only engine/ may:" >&2
  echo "$found" >&2
  status=1
fi
if found=$(grep -rnE --include='*.h' --exclude-dir=backends "$include(SDL|engine/backends/)" engine); then
  echo "An engine header that the game may include includes SDL:" >&2
  echo "$found" >&2
  status=1
fi
if found=$(grep -rnE "$include(shell|framework|rooms|frontend)/" engine); then
  echo "The engine includes the game:" >&2
  echo "$found" >&2
  status=1
fi
[ "$status" -eq 0 ] && echo "The game reaches SDL through no include, and the engine includes nothing of the game."
exit "$status"
