#pragma once
// The downloader's version, written here only: its version block (which the
// main program reads from the executable), its About box and title, its
// "SoftwareVersion" and first-run stamps, its requests to the maker's server,
// and the entry of its data archive (resources/CMakeLists.txt reads it here).

inline constexpr char kPulldockVersion[] = "2,7,0,3";
