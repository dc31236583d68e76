#pragma once
// Light obfuscation of stored and sent values with a built-in repeating key: not
// encryption, only keeps the values out of plain view. Every program shares the key,
// since a value scrambled by one is read by another.

#include <cstddef>
#include <cstdio>

// A pseudo-random value from the process's generator, seeded with the time on first use.
unsigned RandomValue();

// Adds (or subtracts) the key table to the buffer, the key restarting at the first byte.
// False for a null buffer or a length below 1.
bool ApplyKeyTable(unsigned char* buffer, long length, bool subtract);
// Adds the key table, then inverts every byte.
bool ScrambleBuffer(unsigned char* buffer, long length);
// The exact inverse of ScrambleBuffer.
bool UnscrambleBuffer(unsigned char* buffer, long length);
// Bitwise NOT of every byte.
void InvertBytes(unsigned char* buffer, long length);

// Adds the key text's characters, repeating, to the first length bytes of text. The
// result may hold 0 bytes, which is why the length is passed. False when either is
// null or empty.
bool AddKeyString(char* text, size_t length, const char* key);
// The inverse of AddKeyString.
bool SubtractKeyString(char* text, size_t length, const char* key);

// Size of the scrambled stream of n data bytes: a 4-byte header, then each byte with a filler byte.
long ScrambledSize(long n);
// Writes the stream; returns the number of data bytes written (0 for null arguments or length < 1).
long WriteScrambledData(const unsigned char* data, long length, std::FILE* file);
// Reads a stream of length data bytes; returns the number read. With terminate, buffer
// holds length + 1 bytes and everything after the bytes read is zeroed.
long ReadScrambledData(unsigned char* buffer, long length, std::FILE* file, bool terminate);
