#pragma once
// A short stable name for a long text (a folder's path) where the text itself
// cannot serve: in a file or socket name.

#include <string>

namespace platform {

// The text's 64-bit FNV-1a hash as 16 hex digits: the same in every run and
// build, unlike std::hash.
std::string TextHash(const std::string& text);

} // namespace platform
