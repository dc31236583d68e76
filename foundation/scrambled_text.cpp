#include "foundation/scrambled_text.h"

#include "foundation/scrambling.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

constexpr int kFixedWidthLimit = 512;
// Character positions are 16-bit in the stored form.
constexpr int kWidthLimit = 65535;

unsigned char ReverseBits(unsigned char byte)
{
    unsigned char reversed = 0;
    for (int bit = 0; bit < 8; ++bit)
        reversed = static_cast<unsigned char>(reversed | ((byte >> bit) & 1) << (7 - bit));
    return reversed;
}

uint16_t EncodeCharacter(unsigned char c)
{
    unsigned char low = static_cast<unsigned char>(c ^ 0xFF);
    // The reversed high byte is never 0xFF; for 0xFF, whose low byte is 0, it is never 0
    // either, so that the word does not end the text.
    unsigned char high
        = static_cast<unsigned char>(c == 0xFF ? 1 + RandomValue() % 254 : RandomValue() % 255);
    return ReverseBitsInBytes(static_cast<uint16_t>(high << 8 | low));
}

// The working words and file bytes of one field, set up only for usable arguments.
struct FieldBuffers {
    std::vector<uint16_t> words;
    std::vector<unsigned char> bytes;

    // False for a missing text or stream, a width outside 1..widthLimit, or no memory.
    bool Prepare(const char* text, std::FILE* file, int width, int widthLimit)
    {
        if (text == nullptr || file == nullptr || width < 1 || width > widthLimit)
            return false;
        try {
            words.resize(static_cast<size_t>(width));
            bytes.resize(2 * static_cast<size_t>(width));
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
};

long WriteField(const char* text, int width, std::FILE* file, int widthLimit)
{
    FieldBuffers field;
    if (!field.Prepare(text, file, width, widthLimit))
        return 0;
    ScrambleText16(text, field.words.data(), width);
    for (size_t i = 0; i < field.words.size(); ++i) {
        field.bytes[2 * i] = static_cast<unsigned char>(field.words[i]);
        field.bytes[2 * i + 1] = static_cast<unsigned char>(field.words[i] >> 8);
    }
    return static_cast<long>(std::fwrite(field.bytes.data(), 1, field.bytes.size(), file));
}

long ReadField(char* buffer, int width, std::FILE* file, int widthLimit)
{
    FieldBuffers field;
    if (!field.Prepare(buffer, file, width, widthLimit))
        return 0;
    size_t got = std::fread(field.bytes.data(), 1, field.bytes.size(), file);
    if (got == 0)
        return 0;
    // A word cut short by the end of the file was not read.
    for (size_t i = 0; i < got / 2; ++i)
        field.words[i] = static_cast<uint16_t>(field.bytes[2 * i] | field.bytes[2 * i + 1] << 8);
    UnscrambleText16(field.words.data(), buffer, width);
    return static_cast<long>(got);
}

} // namespace

uint16_t ReverseBitsInBytes(uint16_t value)
{
    return static_cast<uint16_t>(ReverseBits(static_cast<unsigned char>(value >> 8)) << 8
        | ReverseBits(static_cast<unsigned char>(value)));
}

void ScrambleText16(const char* source, uint16_t* words, int count)
{
    if (words == nullptr || count < 1)
        return;
    int length = source != nullptr ? static_cast<int>(strnlen(source, static_cast<size_t>(count))) : 0;
    for (int i = 0; i < length; ++i)
        words[i] = EncodeCharacter(static_cast<unsigned char>(source[i]));
    std::memset(words + length, 0, sizeof(uint16_t) * static_cast<size_t>(count - length));
}

void UnscrambleText16(const uint16_t* words, char* buffer, int width)
{
    if (words == nullptr || buffer == nullptr || width < 1)
        return;
    int i = 0;
    for (; i < width && words[i] != 0; ++i) {
        unsigned char low = ReverseBits(static_cast<unsigned char>(words[i]));
        buffer[i] = static_cast<char>(low ^ 0xFF);
    }
    std::memset(buffer + i, 0, static_cast<size_t>(width - i));
}

long WriteScrambledFixedText(const char* text, int width, std::FILE* file)
{
    return WriteField(text, width, file, kFixedWidthLimit);
}

long ReadScrambledFixedText(char* buffer, int width, std::FILE* file)
{
    return ReadField(buffer, width, file, kFixedWidthLimit);
}

long WriteScrambledText(const char* text, int width, std::FILE* file)
{
    return WriteField(text, width, file, kWidthLimit);
}

long ReadScrambledText(char* buffer, int width, std::FILE* file)
{
    return ReadField(buffer, width, file, kWidthLimit);
}
