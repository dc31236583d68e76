#pragma once
// A file written under a temporary name in the folder of its target and renamed over
// the target only on Commit, so a failed or cut write never replaces a good file.

#include <cstddef>
#include <cstdio>
#include <string>

class ReplacingFile {
public:
    explicit ReplacingFile(std::string target);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    bool Open();
    bool IsOpen() const { return m_file != nullptr; }
    bool Write(const char* data, size_t size);
    // Closes and renames over the target; errno tells why when false.
    bool Commit();

private:
    std::string m_target;
    std::string m_temp;
    std::FILE* m_file = nullptr;
};

// Replaces the file at path with the bytes; false (the old file kept) on any failure.
bool WriteFileReplacing(const char* path, const std::string& bytes);
