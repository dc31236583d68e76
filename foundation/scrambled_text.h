#pragma once
// The 16-bit form of the portfolio files' text fields: each character complemented,
// given a random high byte, and bit-reversed within each byte; a 0 word ends the text.
// Files written by earlier versions must keep reading back, so the transformation is fixed.

#include <cstdint>
#include <cstdio>

// The value with the bit order of each of its two bytes reversed.
uint16_t ReverseBitsInBytes(uint16_t value);

// Encodes the characters of source (at most count of them) into words, then zeroes the
// words from the text's end up to count.
void ScrambleText16(const char* source, uint16_t* words, int count);
// Decodes words into buffer until a 0 word or width characters, then zero-fills the rest
// of the width characters.
void UnscrambleText16(const uint16_t* words, char* buffer, int width);

// Writes the field of width characters as width little-endian words; returns the bytes
// written, 0 for a missing stream or text, a width below 1 or above 512.
long WriteScrambledFixedText(const char* text, int width, std::FILE* file);
// Reads a field written by WriteScrambledFixedText into buffer (width characters); returns
// the bytes read. Words not read count as 0.
long ReadScrambledFixedText(char* buffer, int width, std::FILE* file);
// As the fixed-width pair, for any width up to 65535 (the working buffer on the heap).
long WriteScrambledText(const char* text, int width, std::FILE* file);
long ReadScrambledText(char* buffer, int width, std::FILE* file);
