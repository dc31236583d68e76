#!/usr/bin/env bash
# The check that each file compiles on its own, over a small batched project:
# it names the file that leans on its batch, then only what changed since the
# commit it marked, and a file that includes a changed header.
# Usage: check_alone_test.sh <scripts/check-alone>
set -uo pipefail
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
cd "$work" || exit 1
git init -q . && git config user.email t@t && git config user.name t
mkdir -p lib .ci
cat >CMakeLists.txt <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(t CXX)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
file(GLOB sources CONFIGURE_DEPENDS lib/*.cpp)
add_library(t STATIC ${sources})
target_include_directories(t PUBLIC ${PROJECT_SOURCE_DIR})
set_target_properties(t PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
CMAKE
printf '/build/\n' >.gitignore
printf '#pragma once\n#include <string>\ninline std::string Name() { return "a"; }\n' >lib/a.h
printf '#include "lib/a.h"\nstd::string A() { return Name(); }\n' >lib/a.cpp
# Leans on <string> from a.cpp, before it in the batch.
printf 'std::string B() { return "b"; }\n' >lib/b.cpp
# A header that needs what its includer brought first.
printf '#pragma once\ninline std::string C() { return "c"; }\n' >lib/c.h
printf '#include <string>\n#include "lib/c.h"\nstd::string D() { return C(); }\n' >lib/d.cpp
printf '#include "lib/a.h"\nstd::string E() { return Name(); }\n' >lib/e.cpp

build() {
  git add -A && git commit -qm step
  cmake -S . -B build -G Ninja >/dev/null && cmake --build build >/dev/null
}

# expect <name> <exit code> <text the output must hold> <text it must not hold> [flags]
expect() {
  local name=$1 code=$2 text=$3 absent=$4 output status
  shift 4
  output=$(python3 "$check" "$@" build 2>&1)
  status=$?
  if [ "$status" -ne "$code" ] || [[ "$output" != *"$text"* ]] || { [ -n "$absent" ] && [[ "$output" == *"$absent"* ]]; }; then
    echo "FAIL $name: exit $status, output:"
    echo "$output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

build || { echo "FAIL the batched project does not build"; exit 1; }
expect "without a marked commit every file is checked and the two faults named" 1 \
  $'  lib/b.cpp\n  lib/c.h' "  lib/a.cpp"
printf '#include <string>\n' | cat - lib/b.cpp >lib/b.new && mv lib/b.new lib/b.cpp
printf '#pragma once\n#include <string>\ninline std::string C() { return "c"; }\n' >lib/c.h
expect "uncommitted mends are checked" 0 "6 files to check" ""
build
expect "a pass on a clean tree marks HEAD" 0 "names HEAD" "" --mark
[ "$(cat .ci/compiled-alone)" = "$(git rev-parse HEAD)" ] || { echo "FAIL the marker does not name HEAD"; failures=$((failures + 1)); }
git add -A && git commit -qm mark
expect "after the mark nothing is left to check" 0 "0 files to check" ""
# A header loses an include that an unchanged source leaned on (the batch still
# brings it from b.cpp): that source is checked too.
printf '#pragma once\ninline const char* Name() { return "a"; }\n' >lib/a.h
printf '#include "lib/a.h"\nconst char* A() { return Name(); }\n' >lib/a.cpp
build || { echo "FAIL the batched project no longer builds"; exit 1; }
expect "a file including a changed header is checked" 1 "  lib/e.cpp" "  lib/b.cpp"
[ "$failures" -eq 0 ]
