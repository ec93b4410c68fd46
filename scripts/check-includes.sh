#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a folder its own folder may not use.
# The table is the one in the README's Layout section: a folder may include itself and
# the folders listed here, nothing else of ours.
set -euo pipefail
cd "$(dirname "$0")/../src"

declare -A allowed=(
  [core]=""
  [platform]=""
  [rules]="core"
  [search]="rules core"
  [display]="rules core platform"
  [dialogs]="display rules core platform"
  [help]="dialogs display core platform"
  [play]="search dialogs display rules core platform help"
  [shell]="play help dialogs display search rules core platform"
  [twin]="rules search core"
  [tools]="*"
)

# The backends inside platform/ are peers: each may use platform/ itself, and only the web
# page also the virtual twins (its test mode plays on their clock).
declare -A backends=(
  [real]=""
  [virtual]=""
  [web]="virtual"
)

status=0
while IFS= read -r file; do
  if [[ $file == platform/*/* ]]; then
    backend=${file#platform/}
    backend=${backend%%/*}
    while IFS= read -r target; do
      [[ $target == platform/*/* ]] || continue
      used=${target#platform/}
      used=${used%%/*}
      [ "$used" = "$backend" ] && continue
      case " ${backends[$backend]-} " in
        *" $used "*) ;;
        *) echo "check-includes: $file includes $target (platform/$backend may not use platform/$used)"; status=1 ;;
      esac
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  fi
  folder=${file%%/*}
  if [ -z "${allowed[$folder]+set}" ]; then
    echo "check-includes: $file lies in a folder the table does not know: $folder"
    status=1
    continue
  fi
  [ "${allowed[$folder]}" = "*" ] && continue
  while IFS= read -r target; do
    used=${target%%/*}
    [ "$used" = "$target" ] && continue          # a header beside the file
    [ "$used" = "$folder" ] && continue
    case " ${allowed[$folder]} " in
      *" $used "*) ;;
      *) echo "check-includes: $file includes $target ($folder may not use $used)"; status=1 ;;
    esac
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort)

[ $status -eq 0 ] && echo "check-includes: every include of src/ keeps to the layout"
exit $status
