#!/usr/bin/env bash
# Holds the sources of src/ to the layers of scripts/layers.txt: a folder includes headers only from
# itself and the folders it may use. Logic (core) files also include no Qt header outside Qt Core and
# no header of another folder's windows, so they stay testable without a widget.
# Usage: check_includes.sh <src folder> <QtCore include folder> <core file>...
# Prints each offending file and line; exits 1 when there is any.
set -euo pipefail
src=${1:?src folder}
qtcore=${2:?QtCore include folder}
shift 2
layers="$(dirname "$0")/layers.txt"
src=$(cd "$src" && pwd)

declare -A uses=()
folders=()
while IFS= read -r row; do
  [[ $row =~ ^([^#:][^:]*):(.*)$ ]] || continue
  read -r -a folders <<<"${BASH_REMATCH[2]}"
  uses[${BASH_REMATCH[1]// /}]="${folders[*]}"
done <"$layers"

declare -A core=()
for f in "$@"; do core[${f#"$src"/}]=1; done

# A header's base name in a folder ("roster/roster_rules.h" -> "roster/roster_rules") is core when
# its .h or .cpp is.
is_core_header() {
  local base=${1%.*}
  [[ -n ${core[$base.h]:-} || -n ${core[$base.cpp]:-} ]]
}

failed=0
offence() {
  echo "$1: $2"
  failed=1
}

while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  folder=${rel%%/*}
  [[ $folder == "$rel" ]] && continue
  allowed=${uses[$folder]-${uses["*"]-}}
  in_core=
  [[ -n ${core[$rel]:-} ]] && in_core=1
  while IFS= read -r hit; do
    line=${hit%%:*}
    text=${hit#*:}
    where="src/$rel:$line"
    if [[ $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      header=${BASH_REMATCH[1]}
      [[ $header == */* ]] || header=$folder/$header  # a bare name is a header of the same folder
      other=${header%%/*}
      if [[ $other != "$folder" && " $allowed " != *" * "* && " $allowed " != *" $other "* ]]; then
        offence "$where" "$folder may not include $header (it may use: ${allowed:-no other folder})"
      elif [[ -n $in_core ]] && ! is_core_header "$header"; then
        offence "$where" "logic file includes $header, which is not a logic file"
      fi
    elif [[ -n $in_core && $text =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[^>]*)\> ]]; then
      header=${BASH_REMATCH[1]}
      if [[ $header == */* ]]; then
        [[ $header == QtCore/* ]] || offence "$where" "logic file includes <$header>, outside Qt Core"
      elif [[ ! -e $qtcore/$header ]]; then
        offence "$where" "logic file includes <$header>, outside Qt Core"
      fi
    fi
  done < <(grep -n -E '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [[ $failed -ne 0 ]]; then
  echo "Includes break the layers of scripts/layers.txt."
  exit 1
fi
echo "Includes keep to the layers."
