#include "foundation/file_read_guard.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "foundation/atomic_file.h"
#include "tests/support/temp_dir.h"

namespace {

// Writes in place, as an editor that does not replace the file does, dated a
// second later than the file was (a write within the same clock tick keeps the time).
void WriteInPlaceLater(const std::string& path, const std::string& bytes)
{
    struct stat before {};
    stat(path.c_str(), &before);
    std::ofstream(path, std::ios::binary | std::ios::in) << bytes;
    const timespec times[2] = { before.st_atim, { before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec } };
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

} // namespace

// A save may write over the file only when it is still the one read: any other
// program's save (a rename over it), a rewrite in place or a file made where
// none was is a change; a file removed since holds nothing to lose, and a
// save of its own is what the program then holds.
TEST(FileReadGuard, TellsAFileChangedSinceItWasReadFromTheOneRead)
{
    const struct {
        const char* name;
        bool existedWhenRead;
        std::function<void(const std::string&)> meanwhile;
        bool changed;
    } cases[] = {
        { "left alone", true, [](const std::string&) {}, false },
        { "read again and again", true, [](const std::string& path) { std::ifstream(path).get(); }, false },
        { "saved over by another program, the same bytes",
            true, [](const std::string& path) { WriteFileAtomically(path, "portfolio"); }, true },
        { "rewritten in place with as many bytes",
            true, [](const std::string& path) { WriteInPlaceLater(path, "PORTFOLIO"); }, true },
        { "grown in place", true, [](const std::string& path) { std::ofstream(path, std::ios::app) << "+"; }, true },
        { "removed", true, [](const std::string& path) { std::filesystem::remove(path); }, false },
        { "made where there was none", false, [](const std::string& path) { WriteFileAtomically(path, "new"); },
            true },
        { "still not there", false, [](const std::string&) {}, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string path = dir.File("Cut.kvp");
        if (c.existedWhenRead)
            dir.Write("Cut.kvp", "portfolio");
        FileReadGuard guard;
        guard.Remember(path);
        c.meanwhile(path);
        EXPECT_EQ(guard.ChangedSinceRead(path), c.changed);
        EXPECT_FALSE(guard.ChangedSinceRead(dir.File("Other.kvp"))) << "another file was not read";
        // This program's own save is what it holds from then on.
        WriteFileAtomically(path, "saved here");
        guard.Remember(path);
        EXPECT_FALSE(guard.ChangedSinceRead(path));
        WriteFileAtomically(path, "saved elsewhere");
        EXPECT_TRUE(guard.ChangedSinceRead(path));
        guard.Forget();
        EXPECT_FALSE(guard.ChangedSinceRead(path)) << "nothing read";
    }
}
