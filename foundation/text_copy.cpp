/*
 * Copies a text into a fixed buffer only after checking its length.
 */
#include "foundation/text_copy.h"

#include <cstring>

bool CopyTextIfFits(std::string_view text, char* buffer, std::size_t size)
{
    // Equal sizes fail too: 8 characters need 9 bytes with the terminator.
    if (buffer == nullptr || text.size() >= size)
        return false;
    std::memcpy(buffer, text.data(), text.size());
    buffer[text.size()] = '\0';
    return true;
}
