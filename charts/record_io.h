#pragma once
// Fixed-size fields of chart-file records: little-endian 32-bit integers, doubles,
// bytes. Each read returns the number of elements read (0 or 1 for a field, the
// byte count for bytes), as the chart reader adds them up.

#include <cstdint>
#include <cstdio>

namespace chartio {

bool WriteInt32(FILE* fp, int32_t value);
bool WriteDouble(FILE* fp, double value);
bool WriteBytes(FILE* fp, const void* data, size_t count);
bool WriteZeros(FILE* fp, size_t count);

// A failed read leaves *value unchanged.
long ReadInt32(FILE* fp, int32_t* value);
long ReadDouble(FILE* fp, double* value);
long ReadBytes(FILE* fp, void* data, size_t count);

} // namespace chartio
