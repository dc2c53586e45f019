#!/bin/bash
# The includes of the sources follow the layers src/README.md lists: a file includes headers of
# its own layer and of the layers above it, never of one below. Within the workspace the window
# logic `TMaterialdata` is the top: the document and the kinds' branches lie below it, so its
# header is included by its own files and by the layers that use all the others, nothing else.
# Usage: include_layers.sh <source directory>
set -euo pipefail
src=$1

# The layers, top first, as the README's list names them ("platform/  widget states ...").
mapfile -t layers < <(sed -n '/^```$/,/^```$/p' "$src/README.md" | grep -oE '^[a-z]+/' | tr -d /)
((${#layers[@]} > 1)) || { echo "no layers listed in $src/README.md"; exit 1; }
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done

window_logic='^workspace/(materialdata[a-z_]*\.(h|cpp)|block_editing\.cpp)$'
faults=0
cd "$src"
for file in */*.h */*.cpp; do
    layer=${file%%/*}
    [[ -v rank[$layer] ]] || { echo "$file: its folder is no layer of the README"; faults=1; continue; }
    while read -r included; do
        to=${included%%/*}
        [[ -v rank[$to] ]] || continue
        if ((rank[$to] > rank[$layer])); then
            echo "$file includes $included, of the layer below it"
            faults=1
        elif [[ $included == workspace/materialdata.h && $layer == workspace && ! $file =~ $window_logic ]]; then
            echo "$file includes $included: the window logic lies above it"
            faults=1
        fi
    done < <(sed -nE 's/^#include "([^"]+)".*/\1/p' "$file")
done
exit $faults
