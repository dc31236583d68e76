/*
 * Masks bytes by adding a repeating key modulo 256 and unmasks them by subtracting it. The buffer
 * and key-string functions change the caller's bytes in place, while the stream writer works on a
 * copy. A stream puts four header bytes first and a random filler after each data byte; the reader
 * discards both, so only the key table has to match between writer and reader. The random
 * generator is the one state kept between calls.
 */
#include "foundation/scrambling.h"

#include "platform/clock.h"

#include <cstring>
#include <mutex>
#include <random>
#include <vector>

namespace {

constexpr unsigned char kKeyTable[32]
    = { 0x5B, 0xC2, 0x17, 0x8E, 0x34, 0xA9, 0x61, 0xF0, 0x0D, 0x7A, 0xD3, 0x48, 0x9F, 0x26, 0xB5, 0x6C, 0xE1,
          0x13, 0x82, 0x57, 0xCC, 0x3E, 0xA4, 0x79, 0x05, 0xDB, 0x6A, 0x91, 0x2F, 0xB8, 0x44, 0xED };

void AddRepeatingKey(
    unsigned char* bytes, size_t length, const unsigned char* key, size_t keyLength, int sign)
{
    // The cast keeps the low eight bits, so subtracting undoes an addition that overflowed: 0xF0 +
    // 0x5B is kept as 0x4B, and 0x4B - 0x5B gives 0xF0 again.
    for (size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<unsigned char>(bytes[i] + sign * key[i % keyLength]);
}

bool KeyString(char* text, size_t length, const char* key, int sign)
{
    if (text == nullptr || key == nullptr || length == 0 || *key == '\0')
        return false;
    AddRepeatingKey(reinterpret_cast<unsigned char*>(text), length,
        reinterpret_cast<const unsigned char*>(key), std::strlen(key), sign);
    return true;
}

} // namespace

unsigned RandomValue()
{
    static std::mutex mutex;
    static std::minstd_rand generator(static_cast<unsigned>(platform::Now()));
    // Drawing a value changes the shared generator, so concurrent callers must take turns.
    std::lock_guard lock(mutex);
    return static_cast<unsigned>(generator());
}

bool ApplyKeyTable(unsigned char* buffer, long length, bool subtract)
{
    if (buffer == nullptr || length < 1)
        return false;
    AddRepeatingKey(buffer, static_cast<size_t>(length), kKeyTable, sizeof kKeyTable, subtract ? -1 : 1);
    return true;
}

void InvertBytes(unsigned char* buffer, long length)
{
    if (buffer == nullptr)
        return;
    for (long i = 0; i < length; ++i)
        buffer[i] = static_cast<unsigned char>(~buffer[i]);
}

bool ScrambleBuffer(unsigned char* buffer, long length)
{
    if (!ApplyKeyTable(buffer, length, false))
        return false;
    InvertBytes(buffer, length);
    return true;
}

bool UnscrambleBuffer(unsigned char* buffer, long length)
{
    if (buffer == nullptr || length < 1)
        return false;
    // The steps of ScrambleBuffer are undone last first. A first byte 0x00 is stored as 0xA4;
    // inverting gives 0x5B, and subtracting the key byte 0x5B gives 0x00. Subtracting first would
    // end at 0xB6.
    InvertBytes(buffer, length);
    return ApplyKeyTable(buffer, length, true);
}

bool AddKeyString(char* text, size_t length, const char* key)
{
    return KeyString(text, length, key, 1);
}

bool SubtractKeyString(char* text, size_t length, const char* key)
{
    return KeyString(text, length, key, -1);
}

long ScrambledSize(long n)
{
    return 2 * n + 4;
}

long WriteScrambledData(const unsigned char* data, long length, std::FILE* file)
{
    if (data == nullptr || file == nullptr || length < 1)
        return 0;
    std::vector<unsigned char> bytes(data, data + length);
    ApplyKeyTable(bytes.data(), length, false);
    std::vector<unsigned char> stream(static_cast<size_t>(ScrambledSize(length)));
    unsigned header = (RandomValue() % 256) * 0x00808080u;
    for (int i = 0; i < 4; ++i)
        stream[static_cast<size_t>(i)] = static_cast<unsigned char>(header >> (8 * i));
    for (size_t i = 0; i < bytes.size(); ++i) {
        stream[4 + 2 * i] = bytes[i];
        stream[5 + 2 * i] = static_cast<unsigned char>(RandomValue() % 256);
    }
    size_t written = std::fwrite(stream.data(), 1, stream.size(), file);
    // After a short write, a data byte counts even if its filler is missing: 9 bytes written are
    // the header and 5 more, which hold 3 data bytes.
    return written < 4 ? 0 : static_cast<long>((written - 4 + 1) / 2);
}

long ReadScrambledData(unsigned char* buffer, long length, std::FILE* file, bool terminate)
{
    if (buffer == nullptr || file == nullptr || length < 1)
        return 0;
    unsigned char header[4];
    if (std::fread(header, 1, sizeof header, file) != sizeof header)
        return 0;
    std::vector<unsigned char> pairs(2 * static_cast<size_t>(length));
    size_t got = std::fread(pairs.data(), 1, pairs.size(), file);
    // Rounded up as in WriteScrambledData, since a last data byte without its filler is still
    // usable.
    long count = static_cast<long>((got + 1) / 2);
    for (long i = 0; i < count; ++i)
        buffer[i] = pairs[2 * static_cast<size_t>(i)];
    ApplyKeyTable(buffer, count, true);
    // The extra 1 is the byte past length, so the buffer ends in a zero even when all the data was
    // read.
    if (terminate)
        std::memset(buffer + count, 0, static_cast<size_t>(length - count) + 1);
    return count;
}
