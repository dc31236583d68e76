/*
 * Integers are taken apart and rebuilt byte by byte, so their order in the file does not depend on
 * the machine, while doubles go out just as memory holds them. No field carries a tag or length,
 * so a reader must ask for fields in the order they were written.
 */
#include "charts/record_io.h"

#include <cstring>

namespace chartio {

bool WriteInt32(FILE* fp, int32_t value)
{
    // Unsigned, so the shifts work on the plain bit pattern: -2 is written as FE FF FF FF.
    const auto u = static_cast<uint32_t>(value);
    const unsigned char bytes[4] = { static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8),
        static_cast<unsigned char>(u >> 16), static_cast<unsigned char>(u >> 24) };
    return fwrite(bytes, 4, 1, fp) == 1;
}

bool WriteDouble(FILE* fp, double value)
{
    return fwrite(&value, sizeof value, 1, fp) == 1;
}

bool WriteBytes(FILE* fp, const void* data, size_t count)
{
    // fwrite returns 0 for an empty block, which must not count as a failure.
    return count == 0 || fwrite(data, 1, count, fp) == count;
}

bool WriteZeros(FILE* fp, size_t count)
{
    static const unsigned char zeros[64] = {};
    // 130 zeros go out as 64, 64 and 2.
    while (count > 0) {
        const size_t n = count < sizeof zeros ? count : sizeof zeros;
        if (!WriteBytes(fp, zeros, n))
            return false;
        count -= n;
    }
    return true;
}

long ReadInt32(FILE* fp, int32_t* value)
{
    unsigned char bytes[4];
    if (fread(bytes, 4, 1, fp) != 1)
        return 0;
    *value = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8
        | static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
    return 1;
}

long ReadDouble(FILE* fp, double* value)
{
    double v;
    if (fread(&v, sizeof v, 1, fp) != 1)
        return 0;
    *value = v;
    return 1;
}

long ReadBytes(FILE* fp, void* data, size_t count)
{
    return static_cast<long>(fread(data, 1, count, fp));
}

} // namespace chartio
