#!/usr/bin/env bash
# Holds every change of the disk's names to the file layer (src/teamdata), whose gate refuses a
# write where a second name may stand: no other source makes, renames, links or removes a file or
# folder itself, by path or otherwise. Comments are not read.
# Usage: check_file_calls.sh <src folder>
# Prints each offending file and line; exits 1 when there is any.
set -euo pipefail
src=${1:?src folder}
src=$(cd "$src" && pwd)

calls='unlink|unlinkat|rename|renameat2?|mkdir|mkdirat|rmdir|link|linkat|symlink|symlinkat|mkstemps?|mkostemps?|mkdtemp|creat|truncate|ftruncate'
pattern="(::|[^A-Za-z0-9_.>])($calls)[[:space:]]*\\(|QFile::(remove|rename|link|copy)|\\.(mkpath|mkdir|rmdir|rmpath|removeRecursively)[[:space:]]*\\(|O_CREAT|QSaveFile|QTemporary(File|Dir)"

failed=0
while IFS= read -r -d '' file; do
  rel=${file#"$src"/}
  [[ $rel == teamdata/* ]] && continue
  line=0
  while IFS= read -r text; do
    line=$((line + 1))
    code=${text%%//*}
    if [[ $code =~ $pattern ]]; then
      echo "src/$rel:$line: ${BASH_REMATCH[0]} outside the file layer: go through src/teamdata (its gate)"
      failed=1
    fi
  done <"$file"
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [[ $failed -ne 0 ]]; then
  echo "Files or folders are changed outside the file layer."
  exit 1
fi
echo "Only the file layer changes files and folders."
