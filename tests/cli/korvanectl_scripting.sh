#!/bin/sh
# What a script relies on: status exits 0 only with a mouse that answers and
# tells the connection in the user's terms; every command that only reads
# the settings runs, without a word of waiting, while the desktop
# application and another command hold the mouse; an export says what it
# wrote; watch prints each change once, never a placeholder battery.
#   korvanectl_scripting.sh <korvane-virtual-mouse> <korvanectl>
set -eu
. "$(dirname "$0")/../support/shell_checks.sh"
mouse=$1
ctl=$2
. "$(dirname "$0")/../support/serve_virtual_mouse.sh" "$mouse"
serve_virtual_mouse --preset receiver --battery 70 30
export LANG=en_US.UTF-8
watcher=
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; [ -n "$watcher" ] && kill -KILL "$watcher" 2>/dev/null; rm -rf "$dir"' EXIT

ctl() { timeout 30 "$ctl" --hid "sim:$socket" "$@"; }
control() { "$mouse" ctl --socket "$socket" "$@" >/dev/null; }

ctl status >/dev/null 2>&1 || fail "the first start failed"

# virtual mouse ctl command run first (- for none) | exit code | what status --json holds
rows=$(
  cat <<'ROWS'
-|0|.connection == "wireless receiver, mouse linked" and .report_rate_hz == 1000 and .battery_percent == 70 and .firmware == "v1.05"
unlink|2|.connection == "wireless receiver, waiting for the mouse" and .report_rate_hz == 1000 and .battery_percent == null
link|0|.mouse_linked and .battery_percent == 70
unplug|2|.connection == "none" and .connection_mode == "none" and .battery_percent == null and .firmware == null
plug|0|.connection == "wireless receiver, mouse linked"
ROWS
)
echo "$rows" | while IFS='|' read -r setup expected holds; do
  [ "$setup" = - ] || control "$setup"
  code=0
  ctl status --json >"$dir/out" 2>"$dir/err" || code=$?
  [ "$code" = "$expected" ] || fail "status after '$setup' exited $code, not $expected: $(cat "$dir/err")"
  jq -e "$holds" "$dir/out" >/dev/null || fail "status after '$setup' does not hold $holds: $(cat "$dir/out")"
  if [ "$code" = 2 ]; then
    grep -qx 'korvanectl: no mouse is reachable' "$dir/err" || fail "status after '$setup' said: $(cat "$dir/err")"
  fi
done

ctl macro create >/dev/null
# The desktop application runs (its instance lock) and a command holds the
# mouse (the device lock): this shell takes both.
exec 8>"$XDG_RUNTIME_DIR/Korvane Center.lock" 9>"$XDG_RUNTIME_DIR/Korvane Center.device.lock"
flock 8
flock 9
# arguments | what the output holds
reads=$(
  cat <<'READS'
show --json|.profile == 1 and .config.report_rate != null
profile --json|length == 4 and (map(select(.active)) | length) == 1
macro --json|length == 1 and .[0].id == 1
macro show 1 --json|.id == 1
button --json|length > 4 and .[0].name == "Left button"
catalog --json|length > 0
db --model korvane_arc_8k --json|.profiles | length == 4
READS
)
echo "$reads" | while IFS='|' read -r arguments holds; do
  code=0
  eval "ctl $arguments" >"$dir/out" 2>"$dir/err" 8>&- 9>&- || code=$?
  [ "$code" = 0 ] || fail "korvanectl $arguments exited $code while the mouse was held: $(cat "$dir/err")"
  [ ! -s "$dir/err" ] || fail "korvanectl $arguments said: $(cat "$dir/err")"
  jq -e "$holds" "$dir/out" >/dev/null || fail "korvanectl $arguments does not hold $holds: $(cat "$dir/out")"
done

out=$(ctl profile export "$dir/one.xml" 8>&- 9>&-) || fail "profile export failed while the mouse was held"
[ "$out" = "profile 1 (Profile 1) written to $dir/one.xml" ] || fail "profile export said: $out"
[ -s "$dir/one.xml" ] || fail "profile export wrote nothing"
(cd "$dir" && "$ctl" --json profile export two.xml 8>&- 9>&-) >"$dir/out" || fail "profile export --json failed"
jq -e --arg file "$dir/two.xml" '. == {"written": $file, "profile": 1, "name": "Profile 1"}' "$dir/out" >/dev/null ||
  fail "profile export --json printed: $(cat "$dir/out")"
out=$(ctl macro export 1 "$dir/macro.xml" 8>&- 9>&-) || fail "macro export failed while the mouse was held"
case $out in "macro 1 ("*") written to $dir/macro.xml") ;; *) fail "macro export said: $out" ;; esac
exec 8>&- 9>&-

# watch through a relink, a new battery level, an unplug and a plug: each
# state once, in order.
"$ctl" --hid "sim:$socket" watch >"$dir/watch.txt" 2>"$dir/watch.err" &
watcher=$!
seen() { [ "$(grep -c "$1" "$dir/watch.txt" || true)" -ge "$2" ]; }
within 10 seen '^arrival' 1 || fail "watch did not connect: $(cat "$dir/watch.err")"
for step in 'unlink|^unlink|1' 'link|^link|1' 'battery 65 30|percent=65|1' 'unplug|^removal|1' 'plug|^arrival|2'; do
  command=${step%%|*}
  rest=${step#*|}
  control $command
  within 10 seen "${rest%|*}" "${rest#*|}" || fail "watch did not tell '$command': $(cat "$dir/watch.txt")"
done
kill "$watcher"
wait "$watcher" 2>/dev/null || true
watcher=
cat "$dir/watch.txt"
grep '^battery' "$dir/watch.txt" | cut -d' ' -f3 | tr '\n' ' ' | grep -qx 'battery_percent=70 battery_percent=65 ' ||
  fail "the battery lines are not one per level: $(grep '^battery' "$dir/watch.txt")"
# Neither a status nor a link state is told twice in a row.
for kind in status 'link\|unlink'; do
  repeated=$(grep "^\($kind\) " "$dir/watch.txt" | uniq -d)
  [ -z "$repeated" ] || fail "watch repeated: $repeated"
done
echo "korvanectl scripting: exit codes, reads beside a held mouse, exports and watch"
