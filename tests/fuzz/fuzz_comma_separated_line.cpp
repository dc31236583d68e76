// deps: kelvane_foundation
// Comma fields of a text line, and the same bytes walked as a file buffer and
// read back line by line; checks that every field stays inside the input.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/comma_separated_line.h"
#include "foundation/file_buffer.h"
#include "foundation/growable_buffer.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void WalkLine(const std::string& text)
{
    CCommaSeparatedLine line(text.c_str());
    const int fields = line.CountFields();
    char out[16];
    for (int n = 0; n <= fields; ++n) {
        bool ok = line.GetField(n, out, sizeof out);
        Check(std::strlen(out) < sizeof out);
        Check(!ok || n < fields);
    }
    line.LastNonBlankChar();
    Check(line.FindSeparator(',', fields) == -1);
}

void WalkBuffer(const uint8_t* data, size_t size)
{
    CFileBuffer buffer;
    buffer.Attach(reinterpret_cast<const char*>(data), size);
    char out[8];
    for (bool trim : { false, true }) {
        for (const char* p = buffer.GetNextField(nullptr, out, sizeof out, trim); p;
             p = buffer.GetNextField(p, out, sizeof out, trim))
            Check(p >= buffer.GetData() && p < buffer.GetData() + size && std::strlen(out) < sizeof out);
    }
    double value;
    for (const char* p = buffer.GetNextNumber(nullptr, &value); p; p = buffer.GetNextNumber(p, &value))
        Check(p >= buffer.GetData() && p < buffer.GetData() + size);
    buffer.GetTextBetweenChars(buffer.GetData(), '(', ')', out, sizeof out);
    buffer.FindBytes("\r\n", 2);
}

void ReadLines(const uint8_t* data, size_t size)
{
    CGrowableBuffer buffer(3);
    buffer.Append(reinterpret_cast<const char*>(data), static_cast<unsigned>(size));
    char out[8];
    buffer.GetLastLine(out, sizeof out);
    for (int guard = 0; !buffer.AtEnd(); ++guard) {
        Check(guard <= static_cast<int>(size));
        buffer.ReadLine(out, sizeof out);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    WalkLine(text.c_str()); // up to the first NUL, as callers pass lines
    WalkBuffer(data, size);
    ReadLines(data, size);
    return 0;
}
