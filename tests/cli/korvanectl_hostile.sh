#!/bin/sh
# Hostile input and other users through korvanectl: names holding terminal
# escapes are shown escaped (and stay exact in JSON); macro files over a
# bound are refused whole, naming the macro and why; an export never follows
# a link or a file planted beside its target; the settings are the user's
# alone, and an earlier version's open files are tightened once.
#   korvanectl_hostile.sh <korvane-virtual-mouse> <korvanectl>
set -eu
. "$(dirname "$0")/../support/shell_checks.sh"
mouse=$1
ctl=$2
. "$(dirname "$0")/../support/serve_virtual_mouse.sh" "$mouse"
export LANG=en_US.UTF-8
# Other users may walk into the test's folder, so only the program's own
# modes keep them out of what it writes there.
chmod 755 "$dir"
serve_virtual_mouse --preset wired --model korvane_slate
data="$XDG_DATA_HOME/Korvane Center Files"
db="$data/db/korvane_slate_data1.db"

ctl() { "$ctl" --hid "sim:$socket" "$@"; }
mode() { stat -c %a "$1"; }
# A name a shared macro file could carry: a window-title escape ended by BEL,
# and the C1 control CSI.
hostile=$(printf 'Spray\033]0;owned\007 \302\2332J')

# --- terminal-safe output ---------------------------------------------------------
[ "$(ctl macro create "$hostile")" = 1 ] || fail "the macro was not created"
for command in "macro" "macro show 1"; do
  # shellcheck disable=SC2086
  ctl $command >"$dir/out" 2>&1 || fail "korvanectl $command exited $?"
  if LC_ALL=C grep -q "$(printf '[\033\007\302]')" "$dir/out"; then
    fail "korvanectl $command printed raw control characters: $(od -c "$dir/out" | head -5)"
  fi
  grep -qF 'Spray\x1b]0;owned\x07 \u009b2J' "$dir/out" || fail "korvanectl $command: $(cat "$dir/out")"
done
ctl macro --json >"$dir/out.json"
if LC_ALL=C grep -q "$(printf '[\033\007\302]')" "$dir/out.json"; then fail "JSON carries raw control characters"; fi
jq -e --arg name "$hostile" '.[0].name == $name' "$dir/out.json" >/dev/null ||
  fail "the JSON name is not the stored one: $(cat "$dir/out.json")"

# --- bounds of macro files and names ----------------------------------------------
long=$(printf '%065d' 0)
if ctl macro create "$long" 2>"$dir/err"; then fail "a name of 65 characters was taken"; fi
grep -q "at most 64 characters" "$dir/err" || fail "the long name was not explained: $(cat "$dir/err")"
[ "$(ctl macro create "$(printf '%064d' 0)")" = 2 ] || fail "a name of 64 characters was refused"

events() {
  i=0
  while [ "$i" -lt "$1" ]; do
    printf '<item desc="10 ms" index="%d" type="1" value="10"/>' "$i"
    i=$((i + 1))
  done
}
many=$dir/many.xml
{
  printf '<macro>'
  i=0
  while [ "$i" -lt 1001 ]; do
    printf '<macro_item macro_name="m%d"/>' "$i"
    i=$((i + 1))
  done
  printf '</macro>'
} >"$many"
printf '<macro><macro_item macro_name="ok"/><macro_item macro_name="%s"/></macro>' "$long" >"$dir/name.xml"
printf '<macro><macroinfo macro_name="Burst"/><macroitems>%s</macroitems></macro>' "$(events 201)" >"$dir/events.xml"
printf '<macro><macroinfo macro_name="Full"/><macroitems>%s</macroitems></macro>' "$(events 200)" >"$dir/full.xml"
# file | what standard error must hold
rows=$(
  cat <<ROWS
$many|the file holds 1001 macros; a file may hold at most 1000; nothing was imported
$dir/name.xml|macro 2 ("$(printf '%064d' 0)") has a name of 65 characters
$dir/events.xml|macro 1 ("Burst") has 201 events; a macro holds at most 200; nothing was imported
ROWS
)
echo "$rows" | while IFS='|' read -r file said; do
  code=0
  ctl macro import "$file" >"$dir/out" 2>"$dir/err" || code=$?
  [ "$code" = 1 ] || fail "importing $file exited $code, not 1"
  grep -qF "$said" "$dir/err" || fail "importing $file said: $(cat "$dir/err")"
  [ ! -s "$dir/out" ] || fail "importing $file printed ids: $(cat "$dir/out")"
  [ "$(ctl macro --json | jq length)" = 2 ] || fail "importing $file stored something"
done
[ "$(ctl macro import "$dir/full.xml")" = 3 ] || fail "a macro of 200 events was refused"

# --- exports never follow what is planted beside them -----------------------------
printf 'the victim\n' >"$dir/victim"
ln -s "$dir/victim" "$dir/out.xml.part"
ctl macro export 1 "$dir/out.xml" || fail "the export beside a planted link failed"
[ "$(cat "$dir/victim")" = "the victim" ] || fail "the export wrote through the planted link"
ln -s "$dir/victim" "$dir/linked.xml"
ctl macro export --all "$dir/linked.xml" || fail "the export over a link failed"
[ "$(cat "$dir/victim")" = "the victim" ] || fail "the export wrote through the link at its target"
[ ! -L "$dir/linked.xml" ] || fail "the link at the target was kept"
if [ "$(id -u)" -eq 0 ]; then
  printf 'theirs' >"$dir/taken.xml.part"
  chown 65534:65534 "$dir/taken.xml.part"
  chmod 666 "$dir/taken.xml.part"
  ctl macro export 1 "$dir/taken.xml" || fail "the export beside another user's file failed"
  [ "$(stat -c %u "$dir/taken.xml")" = 0 ] || fail "the export is another user's file"
  [ "$(cat "$dir/taken.xml.part")" = theirs ] || fail "the other user's file was written"
fi
if ls -A "$dir" | grep -q '^\..*\.xml\.'; then fail "a temporary file was left: $(ls -A "$dir")"; fi

# --- private settings -----------------------------------------------------------------
[ "$(mode "$XDG_DATA_HOME")" = 700 ] || fail "the data home is $(mode "$XDG_DATA_HOME")"
[ "$(mode "$data")" = 700 ] && [ "$(mode "$data/db")" = 700 ] || fail "the data folders are open"
[ "$(mode "$db")" = 600 ] || fail "the database is $(mode "$db")"
[ "$(mode "$XDG_CONFIG_HOME/Korvane Center")" = 700 ] || fail "the settings folder is open"
settings="$XDG_CONFIG_HOME/Korvane Center/settings.ini"
[ ! -e "$settings" ] || [ "$(mode "$settings")" = 600 ] || fail "settings.ini is open"
if [ "$(id -u)" -eq 0 ] && setpriv --reuid=65534 --regid=65534 --clear-groups cat "$db" >/dev/null 2>&1; then
  fail "another user read the database"
fi
# As an earlier version left them: tightened at the next start, said once.
chmod 755 "$data" "$data/db"
chmod 644 "$db"
ctl macro >/dev/null 2>"$dir/err"
[ "$(grep -c 'now only you may use it' "$dir/err")" = 1 ] || fail "the tightening was not told once: $(cat "$dir/err")"
[ "$(mode "$data")$(mode "$data/db")$(mode "$db")" = 700700600 ] || fail "the old modes stayed"
ctl macro >/dev/null 2>"$dir/err"
[ ! -s "$dir/err" ] || fail "a second start said: $(cat "$dir/err")"
echo "korvanectl: hostile names, files and users are kept out"
