#!/usr/bin/env bash
# The layer check over small trees: a tree that keeps the order passes, and each
# kind of fault fails with a message that names the file and the include.
# Usage: check_layers_test.sh <scripts/check-layers>
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# low <- left, right (one level, neither uses the other) <- top
make_tree() {
  rm -rf "$work/tree"
  mkdir -p "$work/tree/docs" "$work/tree/low" "$work/tree/left" "$work/tree/right" "$work/tree/top/sub"
  printf '%s\n' '```layers' 'low:' "${first_left:-left: low}" 'right: low' 'top: left right' '```' >"$work/tree/docs/layers.md"
  printf '#pragma once\n' >"$work/tree/low/low.h"
  printf '#include "low/low.h"\n' >"$work/tree/low/low.cpp"
  printf '#pragma once\n#include "low/low.h"\n' >"$work/tree/left/left.h"
  printf '#pragma once\n#include "low/low.h"\n' >"$work/tree/right/right.h"
  printf '#include "left/left.h"\n#include "right/right.h"\n#include <vector>\n' >"$work/tree/top/sub/main.cpp"
  printf 'kelvane_library(kelvane_top WX\n    DEPS kelvane_left kelvane_right ZLIB::ZLIB)\n' >"$work/tree/top/CMakeLists.txt"
}

# expect <name> <exit code> <text the output must hold> [<file> <line to append>]...
expect() {
  local name=$1 code=$2 text=$3
  shift 3
  make_tree
  while [ $# -ge 2 ]; do
    printf '%s\n' "$2" >>"$work/tree/$1"
    shift 2
  done
  local output status
  output=$(python3 "$check" "$work/tree" 2>&1)
  status=$?
  if [ "$status" -ne "$code" ] || [[ "$output" != *"$text"* ]]; then
    echo "FAIL $name: exit $status, output:"
    echo "$output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

expect "a tree in order passes" 0 ""
expect "an include from above" 1 'low/low.cpp:2: includes "left/left.h", but low/ may not use left/' \
  low/low.cpp '#include "left/left.h"'
expect "an include from beside" 1 'left/left.h:3: includes "right/right.h", but left/ may not use right/' \
  left/left.h '#include "right/right.h"'
expect "a subfolder counts as its folder" 1 'low/low.h:2: includes "top/sub/x.h", but low/ may not use top/' \
  low/low.h '#include "top/sub/x.h"'
expect "a circle across folders is shown whole" 1 $'circle of includes across folders:\n  right/right.cpp:2: includes "top/top.h"\n  top/top.h:1: includes "right/right.h"' \
  right/right.cpp '#include "right/right.h"' right/right.cpp '#include "top/top.h"' \
  top/top.h '#include "right/right.h"'
expect "a library linking one above" 1 'low/CMakeLists.txt: kelvane_low links kelvane_top, but low/ may not use top/' \
  low/CMakeLists.txt 'kelvane_library(kelvane_low DEPS kelvane_platform kelvane_top)'
first_left="left: top" expect "an order naming a folder not below" 1 'left sits on top, which is not listed above it'

[ "$failures" -eq 0 ]
