#pragma once
// Writes a file under a temporary name in its target's folder and renames it over
// the target only when every byte is on disk, so that readers (and a crash) see
// the old file or the new one, never a part of either.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

class AtomicFile {
public:
    explicit AtomicFile(std::string target);
    // Abandons the write when it was not committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Opens the temporary file; mode is a fopen writing mode ("wb", "w").
    // Null on failure (the target is untouched).
    std::FILE* Open(const char* mode = "wb");
    std::FILE* File() const { return m_file; }

    // Closes the temporary file, flushes it to disk and renames it over the target.
    // False when any write, the flush or the rename failed; the target is then as it was.
    bool Commit();
    // Drops the temporary file; the target is left as it was.
    void Abandon();

private:
    std::string m_target;
    std::string m_temp;
    std::FILE* m_file = nullptr;
};

// Replaces the file at path with the bytes; false, and the old file kept, on any failure.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

// Makes `target` a second name of the file at `source` (a copy where the file
// system has no links) in one rename over the old `target`, so that at no
// moment is there no `target`. False, with `target` as it was, on failure.
bool ReplaceWithSecondName(const std::string& source, const std::string& target);

// Whether a file name is that of an AtomicFile's temporary file: the target's
// name, ".tmp-" and six letters or digits. Lists of files leave such names out.
bool IsAtomicFileTemporaryName(std::string_view name);

// Copies the file at source to target through a temporary file renamed over
// it; false, with target as it was, on failure.
bool CopyFileAtomically(const std::string& source, const std::string& target);

// Removes from the folder the temporary files of saves that ended before their
// rename (a killed program): names of that pattern only, of this user's, none
// that a running save holds locked, and no empty one written in the last few
// seconds (a save about to lock it). The number removed. AtomicFile::Open does
// this for a folder once per process.
int RemoveStaleTemporaryFiles(const std::string& folder);
