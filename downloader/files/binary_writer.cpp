/*
 * Appends exactly fieldSize bytes: "AB" in a field of 4 becomes A, B and two NULs, null becomes
 * all NULs, and a text that fills the field gets no closing NUL.
 */
#include "downloader/files/binary_writer.h"

void BinaryWriter::WriteFixedText(const char* text, size_t fieldSize)
{
    size_t length = text ? strnlen(text, fieldSize) : 0;
    m_bytes.append(text ? text : "", length);
    m_bytes.append(fieldSize - length, '\0');
}
