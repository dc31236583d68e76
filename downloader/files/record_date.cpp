#include "downloader/files/record_date.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kFieldSize = 12;

} // namespace

void WriteRecordDate(BinaryWriter& out, const CDate& date)
{
    char field[kFieldSize] = {};
    if (date.Valid())
        date.CharDateNS(field);
    out.WriteBytes(field, sizeof field);
}

bool ReadRecordDate(BinaryReader& in, CDate& date)
{
    char field[kFieldSize];
    if (!in.ReadBytes(field, sizeof field))
        return false;
    date = CDate();
    for (int i = 0; i < 8; ++i)
        if (!std::isdigit(static_cast<unsigned char>(field[i])))
            return true;
    field[8] = '\0';
    date.SetFromInt(std::strtoul(field, nullptr, 10));
    // Digits that name no calendar day ("00000017", month 13) mean no date: a
    // date taken from them would be written back as other text.
    char again[kFieldSize] = {};
    if (date.Valid())
        date.CharDateNS(again);
    if (std::memcmp(again, field, 8) != 0)
        date = CDate();
    return true;
}
