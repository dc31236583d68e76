#pragma once
// What a program read of a file it writes back later (a portfolio, a watch list,
// a chart file, the working list), so that its save can tell whether the file
// on disk is still the one it read. Another program (a second main program on
// another data folder, the downloader, the user's editor) may have replaced it
// meanwhile: writing over that unasked would lose its changes.
//
// Every save of these files replaces the file by a rename, so a file that
// changed is another file: it is told by its device, inode, size and
// modification time, not by reading it again.

#include <string>
#include <sys/types.h>

class FileReadGuard {
public:
    // Remembers the file at path as it is now: after reading it, and after
    // writing it (what this program wrote is what it holds). A file that is not
    // there is remembered as missing.
    void Remember(const std::string& path);
    // Nothing read: no save is taken for a save over a changed file.
    void Forget();

    // Whether a save to path would write over what this program did not read:
    // path is the file remembered and it has since been replaced or changed, or
    // made where there was none. A file since removed holds nothing to lose.
    bool ChangedSinceRead(const std::string& path) const;

private:
    struct Stamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modifiedNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp StampOf(const std::string& path);

    std::string m_path;
    Stamp m_read;
};
