#!/bin/sh
# The desktop program's command line: --help and --version answer without a
# display and spell the options as the manual page does; an option or an
# argument it does not know is refused with the usage instead of opening the
# window; Qt's own options still pass.
#   korvane_options.sh <korvane> <korvanectl>
set -eu
. "$(dirname "$0")/../support/shell_checks.sh"
korvane=$1
ctl=$2

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# Nothing here may reach a display or the user's files, even when it fails.
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" \
    XDG_RUNTIME_DIR="$home" "$@"
}

help=$(run timeout 20 "$korvane" --help) || fail "korvane --help exited $? without a display"
for spelling in '-hide ' '-autorun ' '--version ' '--resources <dir>' '--hid <transport>'; do
  echo "$help" | grep -q -- "^  $spelling" || fail "--help does not list '$spelling'"
done
echo "$help" | grep -q -- '--hide\|--autorun' && fail "--help spells -hide or -autorun with two dashes"

want=$("$ctl" --version)
for form in --version -version; do
  got=$(run timeout 20 "$korvane" $form) || fail "korvane $form exited $? without a display"
  [ "$got" = "$want" ] || fail "korvane $form printed '$got', korvanectl --version '$want'"
done
got=$(run timeout 20 "$korvane" -platform offscreen --version) || fail "Qt's -platform before --version exited $?"
[ "$got" = "$want" ] || fail "korvane -platform offscreen --version printed '$got'"

# Each refused command line: its arguments, then the words its message holds.
refused() {
  words=$1
  shift
  status=0
  err=$(run QT_QPA_PLATFORM=offscreen timeout 20 "$korvane" "$@" 2>&1 >/dev/null) || status=$?
  [ "$status" -eq 1 ] || fail "korvane $* exited $status, not 1"
  echo "$err" | grep -q "$words" || fail "korvane $* said: $err"
  echo "$err" | grep -q '^Usage: korvane' || fail "korvane $* did not show the usage"
}
refused "Unknown option 'bogus'" --bogus
refused "unexpected argument 'stray'" stray
refused "Missing value after '--hid'" --hid
