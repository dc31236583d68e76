#pragma once
// Copying a text into a caller's fixed buffer, whole or not at all.

#include <cstddef>
#include <string_view>

// Copies text and its terminator when both fit in size bytes; otherwise false, buffer untouched.
bool CopyTextIfFits(std::string_view text, char* buffer, std::size_t size);
