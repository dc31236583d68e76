#pragma once
// Scrambles a whole file with a repeating key (magic, version byte, then each byte
// added to the key and inverted) and back: the downloader's normaliser keeps its
// downloaded files this way.

#include <cstdint>
#include <string>
#include <vector>

class CFileScrambler {
public:
    // The key starts as the built-in 16-byte file key.
    explicit CFileScrambler(const char* sourcePath);

    // Replaces the key; nothing for null bytes or a length below 1.
    void SetKey(const unsigned char* bytes, long length);
    static uint32_t GetMagic() { return 0x9A17B4EF; }
    // True when the source opens and starts with the magic.
    bool IsScrambled() const;
    // Writes the scrambled source to the destination; refused when the source is already
    // scrambled. The destination is replaced only when all went well.
    bool ScrambleTo(const char* destinationPath) const;
    // Writes the plain source to the destination; false for a wrong magic or version, or a
    // block that starts with a key length of one repeated byte. The destination is
    // replaced only when all went well.
    bool UnscrambleTo(const char* destinationPath) const;
    // True when n is at least 1 and all n bytes equal the first.
    static bool IsUniformRun(const unsigned char* bytes, long n);

private:
    bool Transform(const char* destinationPath, bool scramble) const;

    std::string m_sourcePath;
    std::vector<unsigned char> m_key;
};
