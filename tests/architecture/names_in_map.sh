#!/bin/sh
# Every name that ARCHITECTURE.md gives in backquotes still exists, so that the map cannot drift
# quietly away from the code:
#   a path (it holds a slash)                    the file or folder is there
#   Name::member                                 some file holds both words
#   a command (it holds a space)                 every path in it is there
#   anything else (a function, a constant ...)   some file holds it
# Names with <N> or * in them stand for many and are not looked up, nor are absolute paths and
# what a build makes (build/...). Code blocks are examples of files yet to be written: they are not read.
#
#   tests/architecture/names_in_map.sh [SOURCE_DIR]
set -eu
cd "${1:-$(dirname "$0")/../..}"
map=ARCHITECTURE.md
if [ ! -f "$map" ]; then
  echo "names_in_map: there is no $map in $(pwd)" >&2
  exit 1
fi

search() {
  grep -rI --exclude-dir=.git --exclude-dir='build*' --exclude-dir=node_modules --exclude="$map" "$@" .
}

checkPath() {
  case "$1" in
    /* | build/* | build-*/*) return 0 ;;  # outside the tree, or made by a build
  esac
  [ -e "${1#./}" ] || { echo "$map: \`$1\` is not in the tree"; return 1; }
}

problems=0
names=$(awk '/^[[:space:]]*```/ { code = !code; next } !code' "$map" | grep -o '`[^`]*`' | tr -d '`' | sort -u)
# One name a line; names may hold spaces.
IFS='
'
for name in $names; do
  name=${name%"()"}
  case "$name" in
    *'<'* | *'*'* | '') continue ;;
    *' '*)
      unset IFS
      for word in $name; do
        case "$word" in
          */*) checkPath "$word" || problems=$((problems + 1)) ;;
        esac
      done
      IFS='
'
      ;;
    *::*)
      owner=${name%::*}
      member=${name##*::}
      if ! search -lwZ -- "$owner" | xargs -0 -r grep -qw -- "$member"; then
        echo "$map: no file holds both $owner and $member (\`$name\`)"
        problems=$((problems + 1))
      fi
      ;;
    */*) checkPath "$name" || problems=$((problems + 1)) ;;
    *)
      if ! search -qF -- "$name"; then
        echo "$map: \`$name\` is nowhere in the tree"
        problems=$((problems + 1))
      fi
      ;;
  esac
done
if [ "$problems" -gt 0 ]; then
  echo "$problems name(s) of $map no longer exist: change the map with the code" >&2
  exit 1
fi
echo "Every name in $map exists."
