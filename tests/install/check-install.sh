#!/usr/bin/env bash
# Installs the build into a temporary prefix, moves the tree elsewhere and plays from there: the game
# must find its content and fonts beside itself, carry no path of the source or build tree, and fit
# in 10 MB.
set -euo pipefail
build="$1"
source_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/first" --strip >/dev/null
mv "$work/first" "$work/moved"
size_kb=$(du -sk "$work/moved" | cut -f1)
if [ "$size_kb" -gt 10240 ]; then echo "installed tree is ${size_kb} KB, over 10 MB" >&2; exit 1; fi
if grep -q -a -F "$source_dir" "$work/moved/bin/tavrin"; then echo "the binary holds the source path $source_dir" >&2; exit 1; fi
for file in share/tavrin/content/levels/ListLevelData.json share/tavrin/fonts/DejaVuSans.ttf; do
  [ -f "$work/moved/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
if find "$work/moved" -name '*.cpp' -o -name '*.h' | grep -q .; then echo "sources were installed" >&2; exit 1; fi
env -u TAVRIN_CONTENT_DIR "$work/moved/bin/tavrin" --headless --frames 60 --seed 1 --data-dir "$work/data"
echo "installed tree: ${size_kb} KB"
