#!/bin/bash
# The bash completion offers what each place on the command line takes:
# commands, a command's options, option values, the --hid forms, file
# names, profile numbers, and the macros and buttons of the settings
# database, which it reads through korvanectl while the mouse is elsewhere.
#   korvanectl_completion.sh <korvane-virtual-mouse> <korvanectl> <completion script>
set -eu
. "$(dirname "$0")/../support/shell_checks.sh"
mouse=$1
ctl=$2
script=$3
. "$(dirname "$0")/../support/serve_virtual_mouse.sh" "$mouse"
serve_virtual_mouse --preset wired --model korvane_slate
export KORVANE_HID="sim:$socket" LANG=en_US.UTF-8
PATH="$(dirname "$ctl"):$PATH"
"$ctl" status >/dev/null 2>&1 || fail "the first start failed"
"$ctl" macro create Spray >/dev/null
touch "$dir/gaming.xml" "$dir/games.txt"
mkdir "$dir/games.d"
. "$script"

# The words offered for the command line given (its last word is the one
# being typed), sorted, on one line.
offers() {
  read -r -a COMP_WORDS <<<"$1"
  [[ $1 == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _korvanectl
  printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

# command line | the words offered must include all of these | and none of these
while IFS='|' read -r line wanted unwanted; do
  got=" $(offers "$line")"
  for word in $wanted; do
    [[ $got == *" $word "* ]] || fail "'$line' does not offer $word: $got"
  done
  for word in $unwanted; do
    [[ $got != *" $word "* ]] || fail "'$line' offers $word: $got"
  done
done <<ROWS
korvanectl st|status|show
korvanectl |status button macro profile firmware|--json
korvanectl --|--json --hid --help|status
korvanectl button |1 4 reset-all|media
korvanectl button 4 |key media mouse macro disable|reset-all 4
korvanectl button reset-all |
korvanectl button 4 media vol|volume-up volume-down|mute
korvanectl button 4 macro |1|2
korvanectl button 4 key F1|F1 F10 F12|A
korvanectl macro show |1|Spray
korvanectl macro events 1 |
korvanectl macro |show create export|1
korvanectl profile |1 2 3 4 export import rename|5
korvanectl profile rename |1 4|export
korvanectl --hid |hidapi sim:|
korvanectl --hid sim:$dir/mo|sim:$dir/mouse.sock|
korvanectl profile export $dir/ga|$dir/gaming.xml $dir/games.txt|
korvanectl firmware upgrade --file $dir/gam|$dir/gaming.xml|
korvanectl --resources $dir/g|$dir/games.d|$dir/gaming.xml
korvanectl select |korvane_slate korvane_arc_8k|
korvanectl db --model korvane_s|korvane_slate|korvane_arc_8k
korvanectl rate |125 1000 8000 reset|
korvanectl sleep |1 2 5 10 20 30|3
korvanectl wake |on off|
korvanectl light --brightness |0 4|5
korvanectl light |0 5 reset|
korvanectl dpi set |1 6|reset count
korvanectl dpi |count level set colour reset|1
# Lists come from the data folder the line names: this one holds no macro.
korvanectl --data-dir $dir/elsewhere macro show ||1
korvanectl macro options 1 --play |times: mode1 mode2|
ROWS
echo "the completion offers what each place takes"
