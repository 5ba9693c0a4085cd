#!/bin/bash
# The bash completions of packaging/completions, loaded by bash-completion as
# an installed system loads them: each completion asked for and its answer.
# Skipped (status 77) where bash-completion is not installed.
set -u
completions=$1
library=/usr/share/bash-completion/bash_completion
[ -r "$library" ] || { echo "bash-completion is not installed"; exit 77; }
# shellcheck source=/dev/null
. "$library"
# Outside a real completion compopt has nothing to set.
compopt() { :; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" && touch EXCH.LST ZDXEXCH.DAT
failed=0

# expect LINE WANTED: the words offered for the last word of LINE, sorted,
# parted by blanks.
expect() {
  local line=$1 wanted=$2
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line COMP_POINT=${#line}
  COMPREPLY=()
  local program=${COMP_WORDS[0]}
  # shellcheck source=/dev/null
  . "$completions/$program"
  "_$program" "$program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]:-}"
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ *$//')
  if [ "$got" != "$wanted" ]; then
    echo "'$line': got '$got', wanted '$wanted'"
    failed=1
  fi
}

expect "zdxmake -" "--help --output= --version -h -o"
expect "zdxmake -o " "EXCH.LST ZDXEXCH.DAT"
expect "zdxmake --output=Z" "ZDXEXCH.DAT"
expect "zdxmake E" "EXCH.LST"
expect "zdxseek --format=" "csv json text"
expect "zdxseek --d" "--data="
expect "zdxseek --data=E" "EXCH.LST"
expect "zdxseek 415" ""
expect "zdxlist --from=" "csv data json list"
expect "zdxlist --format=h" "html"
expect "zdxlist --fr" "--from="
expect "zdxlist Z" "ZDXEXCH.DAT"
expect "zdxlint --u" "--unsafe-fixes"
expect "zdxlint E" "EXCH.LST"
expect "zdxdiff --format " "csv json text"
expect "zdxdiff EXCH.LST " "EXCH.LST ZDXEXCH.DAT"
expect "zdxdiff --version " ""
exit $failed
