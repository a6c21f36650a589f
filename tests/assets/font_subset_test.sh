#!/bin/sh
# The game ships DejaVu Sans cut down to its own characters (cmake/Assets.cmake). Cut as it is,
# it must measure and draw every text exactly as Debian's whole font does, since a text's
# measured size is its touch area: the menu's guide panel, the level select scrolled to its
# end, and then the whole game played through (every room's solving script, one after the
# other) are played with each font, with a `state` after every step and a frame every forty
# steps, and the two logs and all the frames must be the same, byte for byte.
#
#   font_subset_test.sh GAME WALKTHROUGH_TESTS ASSETS_ROOT WHOLE_FONT
set -eu
game=$1
walkthrough=$2
assets=$(cd "$3" && pwd)
whole_font=$4

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The same assets, but with the whole font.
mkdir -p "$scratch/whole/assets/fonts"
for entry in "$assets/assets"/*; do
  [ "$(basename "$entry")" = fonts ] || ln -s "$entry" "$scratch/whole/assets/"
done
cp "$whole_font" "$scratch/whole/assets/fonts/DejaVuSans.ttf"
if cmp -s "$whole_font" "$assets/assets/fonts/DejaVuSans.ttf"; then
  echo "the shipped font is the whole font: nothing to compare" >&2
  exit 1
fi

"$walkthrough" --write-script "$scratch/walk.script" >/dev/null
{
  # The guide panel, the level select and its far end, then back to the menu for the walk.
  printf '%s\n' 'tap 160 385' 'tap 95 30' 'tap 160 260' 'drag 160 420 160 60' 'wait 1000' 'back'
  cat "$scratch/walk.script"
} | awk -v dir="$scratch/FONT" '
  { print }
  /^(tap|press|move|release|drag|back|answer|dismiss|wait) / || /^back$/ {
    steps++
    print "state"
    if (steps % 40 == 1) printf "shot %s/%04d.png\n", dir, steps
  }' >"$scratch/steps.script"

for font in shipped whole; do
  mkdir -p "$scratch/$font"
  root=$assets
  [ "$font" = whole ] && root=$scratch/whole
  sed "s#$scratch/FONT#$scratch/$font#" "$scratch/steps.script" >"$scratch/$font.script"
  "$game" --headless --script "$scratch/$font.script" --data-dir "$scratch/$font-data" --assets "$root" \
    >"$scratch/$font.log" 2>"$scratch/$font.err" || {
    cat "$scratch/$font.err" >&2
    echo "the game failed with the $font font" >&2
    exit 1
  }
done

texts=$(grep -o '"type":"text"' "$scratch/whole.log" | wc -l)
if [ "$texts" -eq 0 ]; then
  echo "no text was drawn: the comparison proves nothing" >&2
  exit 1
fi
if ! cmp -s "$scratch/shipped.log" "$scratch/whole.log"; then
  echo "texts measure differently with the shipped font than with the whole font:" >&2
  diff "$scratch/whole.log" "$scratch/shipped.log" | tr '{' '\n' | grep '"text"' | head -20 >&2
  exit 1
fi
frames=0
for shot in "$scratch/whole"/*.png; do
  frames=$((frames + 1))
  if ! cmp -s "$shot" "$scratch/shipped/$(basename "$shot")"; then
    mkdir -p "${TMPDIR:-/tmp}/font-subset-frames"
    cp "$shot" "${TMPDIR:-/tmp}/font-subset-frames/whole-$(basename "$shot")"
    cp "$scratch/shipped/$(basename "$shot")" "${TMPDIR:-/tmp}/font-subset-frames/shipped-$(basename "$shot")"
    echo "frame $(basename "$shot") differs with the shipped font (both in ${TMPDIR:-/tmp}/font-subset-frames)" >&2
    exit 1
  fi
done
echo "the shipped font measures and draws as the whole font: $(grep -c '"event":"state"' "$scratch/whole.log") states" \
  "with $texts texts, $frames frames"
