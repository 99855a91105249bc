#!/usr/bin/env bash
# Checks that no folder under src/ includes a header of a folder on its own
# layer or above it. Layers, lowest first:
#   sjis, core, common, editor, platform, then search/tools/dialogs/print and
#   plugins side by side, then app.
set -euo pipefail
cd "$(dirname "$0")/.."

layer() {
  case "$1" in
    sjis) echo 0 ;; core) echo 1 ;; common) echo 2 ;; editor) echo 3 ;; platform) echo 4 ;;
    search|tools|dialogs|print|plugins) echo 5 ;; app) echo 6 ;; *) echo -1 ;;
  esac
}

bad=0
while IFS= read -r -d '' file; do
  own=$(echo "$file" | cut -d/ -f2)
  mine=$(layer "$own")
  while IFS=: read -r line inc; do
    [ "$inc" = "$own" ] && continue
    theirs=$(layer "$inc")
    [ "$theirs" -lt 0 ] && continue
    if [ "$theirs" -ge "$mine" ]; then
      echo "$file:$line: includes $inc/ (layer $theirs) from $own/ (layer $mine)"
      bad=1
    fi
  done < <(grep -no '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z_]*/' "$file" | sed -E 's/^([0-9]+):.*"([a-z_]+)\/$/\1:\2/')
done < <(find src -name '*.h' -print0 -o -name '*.cpp' -print0)

if [ "$bad" -ne 0 ]; then
  echo "Includes must point down the layers only."
  exit 1
fi

# The editing component's private parts (its layout, painting and input
# machinery) are for its own code and its own tests only.
private='#include "editor/(view_[a-z_]+|line_layout|line_width|page_flow|color_formats|snapshot_mime_data)\.h"'
if leaks=$(grep -rnE "$private" src tests bench tools | grep -vE '^(src|tests)/editor/'); then
  echo "$leaks"
  echo "Only the editing component and its tests include its private headers."
  exit 1
fi
