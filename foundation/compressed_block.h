#pragma once
// A block of memory stored in an open file as one zlib record: its compressed
// length n (4 bytes, little-endian) and n bytes of a zlib stream. The unpacked
// length is not stored; the reader gives an upper bound.

#include <cstddef>
#include <cstdio>

// zlib's compress and uncompress; *destinationLength is the room on entry and the
// produced length on return. True when zlib reports success.
bool CompressBlock(
    const void* source, unsigned long sourceLength, void* destination, unsigned long* destinationLength);
bool UncompressBlock(
    const void* source, unsigned long sourceLength, void* destination, unsigned long* destinationLength);

// Writes the record; returns size, or 0 when an argument is null or 0, the block
// of 16000 bytes or more does not shrink, or a write is short.
int WriteCompressedBlock(const void* data, int size, std::FILE* file);

// Reads a record into destination (room for size bytes); returns the unpacked
// length, or 0 when the record is cut short, its compressed length is not below
// size, or its data does not unpack into size bytes.
int ReadCompressedBlock(void* destination, int size, std::FILE* file);

// The calling thread's scratch buffer of at least n bytes (n below 1,000,000,000),
// grown on demand; null when it cannot be had.
void* GetCompressionScratch(std::size_t n);
void FreeCompressionScratch();
