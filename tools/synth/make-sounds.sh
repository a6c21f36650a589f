#!/bin/sh
# Remakes the game's sounds in art/audio from the synthesiser.
#
#   tools/synth/make-sounds.sh [BUILD_DIR]
#
# BUILD_DIR is a configured build tree (default: build); the synth tool is
# built there. The Ogg files come straight from the synth. The AAC (ADTS)
# files are encoded from its WAV output with ffmpeg's own AAC encoder; the
# normal build never needs ffmpeg, which is why the results are kept in the
# repository. Run it from the top of the repository.
set -eu

build=${1:-build}
cmake --build "$build" --target roomescape_synth
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$build/tools/synth" "$tmp"

ffmpeg -nostdin -hide_banner -loglevel error -y -i "$tmp/touch.wav" \
  -c:a aac -b:a 64k -f adts "$tmp/touch.aac"
ffmpeg -nostdin -hide_banner -loglevel error -y -i "$tmp/music.wav" \
  -c:a aac -b:a 80k -f adts "$tmp/music.aac"

mkdir -p art/audio
for f in touch.ogg music.ogg touch.aac music.aac; do
  cp "$tmp/$f" "art/audio/$f"
done
ls -l art/audio
