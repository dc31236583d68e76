/*
 * Looks up the system's text for an error number and copies as much of it as fits the caller's
 * buffer.
 */
#include "app/system_error_text.h"

#include <algorithm>
#include <cstring>

int GetSystemErrorText(int code, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return code;
    char text[256] = {};
    // The GNU form of strerror_r may return a fixed string and leave text unused, so only the
    // returned pointer is read.
    const char* message = strerror_r(code, text, sizeof text);
    const std::size_t length = std::min(std::strlen(message), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, message, length);
    buffer[length] = '\0';
    return code;
}
