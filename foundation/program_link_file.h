#pragma once
// The link file through which the main program and the downloader, when run
// on a data folder given on the command line, find the other program that
// works on the same folder. Each adds its record at start and removes it at exit.

#include <cstdint>
#include <string>
#include <vector>

// One record as stored: 548 bytes. The window field holds the program's
// process id; with the tag and folder it names the program's message endpoint.
struct ProgramLinkRecord {
    int32_t window;
    char tag[32];
    char dataFolder[512];
};
static_assert(sizeof(ProgramLinkRecord) == 548);

// The whole records in the bytes of a link file, each text field ending in
// NUL (a trailing part record is ignored).
std::vector<ProgramLinkRecord> ParseProgramLinkRecords(const std::string& bytes);

class CProgramLinkFile {
public:
    // window: this program's process id, or 0 when it only looks records up.
    // The tag is cut to 31 characters and the folder to 511.
    CProgramLinkFile(int32_t window, const std::string& tag, const std::string& dataFolder);

    // Adds the own record, in place of any other with the same tag and folder,
    // unless this object has no running process as its window. Its caller
    // holds its program's claim (the endpoint, the folder), so another such
    // record is left over from a program gone, whose process number another
    // process may have taken since.
    void Register();
    // Removes every record with the own tag and folder, whatever its window.
    void Unregister();
    // The window of the first live record with exactly this tag and folder;
    // 0 when there is none. A record whose process has gone counts as absent:
    // also one whose process has ended uncollected, or whose number a process
    // started after the file was last written has taken.
    int32_t FindWindowHandle(const std::string& tag, const std::string& dataFolder) const;
    // The message endpoint of the program of that record, when it listens
    // there; empty otherwise (a program that is ending, or just starting).
    std::string FindListeningEndpoint(const std::string& tag, const std::string& dataFolder) const;

    const std::string& GetPath() const { return m_path; }

private:
    // Under the file's lock: drops the records of dead processes, lets edit
    // change the rest (it tells whether it did) and writes the file anew.
    template <typename Edit> void Change(Edit edit);
    bool IsOwnKind(const ProgramLinkRecord& record) const;

    std::string m_path;
    ProgramLinkRecord m_record;
};
