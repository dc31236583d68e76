#pragma once
// The main program's version, written here only: its version block (which
// other programs read from the executable) and the entry of its data archive
// (resources/CMakeLists.txt reads it here).

inline constexpr char kKelvaneVersion[] = "1,0,5,0";
