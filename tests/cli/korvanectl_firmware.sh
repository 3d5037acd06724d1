#!/bin/sh
# korvanectl firmware upgrade against a served virtual mouse whose loader
# takes 5 ms per report (a receiver with its wireless Korvane Arc 8K, which
# takes images of 16384 to 262144 bytes): SIGINT and SIGTERM during the
# flash are answered with the time left and the image still goes out whole;
# a flash killed with SIGKILL is told by the next command and run again; a
# battery below 25 % is refused before anything is sent.
#   korvanectl_firmware.sh <korvane-virtual-mouse> <korvanectl>
set -eu
. "$(dirname "$0")/../support/shell_checks.sh"
mouse=$1
ctl=$2
. "$(dirname "$0")/../support/serve_virtual_mouse.sh" "$mouse"
export LANG=en_US.UTF-8
state=$dir/state.json
serve_virtual_mouse --preset receiver --model korvane_arc_8k --state "$state"

ctl() { "$ctl" --hid "sim:$socket" "$@"; }
vmouse() { "$virtual_mouse" ctl --socket "$socket" "$@" >/dev/null; }
loader() { jq -c '.firmware | {started, finished, bytes}' "$state"; }
writing() { jq -e '.firmware.started and .firmware.packets > 30 and (.firmware.finished | not)' "$state" >/dev/null; }
# The image as the loader holds it: padded with 0xFF to whole packets.
holds_whole() {
  size=$(wc -c <"$1")
  want=$({ cat "$1"; head -c $(((16 - size % 16) % 16)) /dev/zero | tr '\0' '\377'; } | sha256sum | cut -d' ' -f1)
  jq -e --arg sha "$want" '.firmware.finished and .firmware.sha256 == $sha' "$state" >/dev/null
}

ctl status >/dev/null 2>&1 || fail "the first command failed"
vmouse update-delay 5
head -c 30000 /dev/urandom >"$dir/image.bin"

# SIGINT and SIGTERM once the image goes out: one line with the time left,
# and the command goes on until the mouse has the whole image.
for signal in INT TERM; do
  # Started directly, not through the function: $! is then korvanectl itself.
  "$ctl" --hid "sim:$socket" firmware upgrade --yes --file "$dir/image.bin" >"$dir/out" 2>"$dir/err" &
  upgrade=$!
  within 10 writing || fail "SIG$signal: the flash did not begin: $(loader)"
  kill -s "$signal" "$upgrade"
  set +e
  wait "$upgrade"
  code=$?
  set -e
  [ "$code" -eq 0 ] || fail "SIG$signal: the upgrade exited $code: $(cat "$dir/err")"
  grep -Eq '^korvanectl: the firmware upgrade must finish: about [0-9]+ s left$' "$dir/err" ||
    fail "SIG$signal: no line with the time left: $(cat "$dir/err")"
  holds_whole "$dir/image.bin" || fail "SIG$signal: the mouse holds $(loader)"
  grep -qx "The mouse's firmware was upgraded" "$dir/out" || fail "SIG$signal: $(cat "$dir/out")"
done

# SIGKILL cannot be answered: the flash stops halfway, and the next command
# says so; firmware upgrade runs it again.
"$ctl" --hid "sim:$socket" firmware upgrade --yes --file "$dir/image.bin" >/dev/null 2>&1 &
upgrade=$!
within 10 writing || fail "the flash to be killed did not begin: $(loader)"
kill -9 "$upgrade"
wait "$upgrade" 2>/dev/null || true
jq -e '.firmware.finished | not' "$state" >/dev/null || fail "a killed flash finished"
ctl status >/dev/null 2>"$dir/err" || fail "status failed after the kill: $(cat "$dir/err")"
grep -q "the firmware upgrade of the Korvane Arc 8K with $dir/image.bin did not finish" "$dir/err" ||
  fail "the unfinished flash was not told: $(cat "$dir/err")"
ctl firmware upgrade --yes >/dev/null 2>"$dir/err" || fail "running it again failed: $(cat "$dir/err")"
grep -q "Running the unfinished firmware upgrade with $dir/image.bin again" "$dir/err" ||
  fail "not said: $(cat "$dir/err")"
holds_whole "$dir/image.bin" || fail "run again, the mouse holds $(loader)"
ctl status >/dev/null 2>"$dir/err"
[ ! -s "$dir/err" ] || fail "still told after it ran again: $(cat "$dir/err")"

# A wireless mouse below 25 % is refused, as a problem at the mouse, and
# nothing is sent.
vmouse update-delay 0
vmouse battery 3 0
before=$(loader)
set +e
ctl firmware upgrade --yes --file "$dir/image.bin" >/dev/null 2>"$dir/err"
code=$?
set -e
[ "$code" -eq 3 ] || fail "a battery at 3 % exited $code: $(cat "$dir/err")"
grep -q 'needs at least this battery charge: 25 %. Battery charge: 3 %.' "$dir/err" ||
  fail "message: $(cat "$dir/err")"
[ "$(loader)" = "$before" ] || fail "a refused upgrade reached the mouse: $(loader)"
vmouse battery 25 0
ctl firmware upgrade --yes --file "$dir/image.bin" >/dev/null 2>"$dir/err" ||
  fail "a battery at 25 % was refused: $(cat "$dir/err")"
echo "korvanectl firmware: signals wait for the flash, a killed one is run again, a low battery is refused"
