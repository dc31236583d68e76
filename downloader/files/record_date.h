#pragma once
// The 12-byte date field of the downloader's binary files: the date's eight digits
// (day, month, four-digit year), a NUL and three zero bytes.

#include "downloader/files/binary_reader.h"
#include "downloader/files/binary_writer.h"
#include "foundation/cdate.h"

void WriteRecordDate(BinaryWriter& out, const CDate& date);
// False when the field is cut; a field that is not a date gives the empty date.
bool ReadRecordDate(BinaryReader& in, CDate& date);
