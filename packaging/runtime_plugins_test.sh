#!/bin/sh
# Checks that every Qt plugin the desktop program needs at run time comes
# from a package the Debian package declares: a required one from a package
# in Depends, a recommended one from Depends or Recommends. The plugins come
# from the program's own list (printed by LISTER); the relations are the ones
# CPack writes into the package (RELATIONS, written at configure time).
#   runtime_plugins_test.sh LISTER RELATIONS
set -eu
lister=$1
relations=$2

# The package names of one relation field, without versions or alternatives'
# bars: "a (>= 1), b | c" gives "a b c".
names() {
  sed -n "s/^$1: //p" "$relations" | sed 's/([^)]*)//g; s/[,|]/ /g'
}
depends=" $(names Depends) "
recommends=" $(names Recommends) "
echo "Depends:$depends"
echo "Recommends:$recommends"

plugins=$("$lister")
[ -n "$plugins" ] || { echo "the program lists no runtime plugin" >&2; exit 1; }
echo "$plugins" | {
  failed=0
  while read -r need type key file; do
    if [ "$file" = - ]; then
      echo "$need $type/$key: no plugin file on this system (scripts/setup.sh installs it)" >&2
      failed=1
      continue
    fi
    # "package:arch: file", or "a, b: file" when several packages ship it.
    packages=$(dpkg -S "$file" 2>/dev/null | sed 's/: .*//; s/:[^ ,]*//g; s/,/ /g')
    declared=""
    for package in $packages; do
      case "$depends" in *" $package "*) declared="$package in Depends" ;; esac
      if [ -z "$declared" ] && [ "$need" = recommended ]; then
        case "$recommends" in *" $package "*) declared="$package in Recommends" ;; esac
      fi
    done
    if [ -n "$declared" ]; then
      echo "ok: $need $type/$key $file ($declared)"
    else
      echo "$need $type/$key: $file comes from '${packages:-no package}', which the package does not declare" >&2
      failed=1
    fi
  done
  exit "$failed"
}
