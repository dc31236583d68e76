/*
 * Loads a file into a string in pieces of 64 KiB, so its size need not be known beforehand.
 */
#include "downloader/files/binary_reader.h"

#include <cstdio>
#include <memory>

bool BinaryReader::LoadFile(const char* path, std::string& bytes)
{
    if (!path)
        return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file)
        return false;
    // A file that cannot be opened leaves bytes unchanged; a read error later leaves the part read
    // so far.
    bytes.clear();
    char piece[65536];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, file.get())) > 0)
        bytes.append(piece, got);
    // fread gives 0 at the end and on an error alike; ferror tells them apart.
    return !std::ferror(file.get());
}
