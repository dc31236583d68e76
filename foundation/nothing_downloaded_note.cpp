/*
 * Passes a one-line reason between programs or runs through a file whose place the data folder's
 * layout decides. Taking the note also deletes it, so it is normally read once.
 */
#include "foundation/nothing_downloaded_note.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/atomic_file.h"
#include "foundation/data_folder_layout.h"

namespace {

// A reason is one line of the downloader's log; anything longer is not its note.
constexpr std::size_t kLongestNote = 2000;

std::string NotePath(const std::string& dataFolder)
{
    return DataFolderLayout(dataFolder).NothingDownloadedNotePath();
}

} // namespace

bool LeaveNothingDownloadedNote(const std::string& dataFolder, const std::string& why)
{
    const std::string path = NotePath(dataFolder);
    if (path.empty())
        return false;
    std::error_code error;
    // An empty reason withdraws the note; a note that was not there gives no error and counts as
    // success.
    if (why.empty())
        return std::filesystem::remove(path, error) || !error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    return WriteFileAtomically(path, why.substr(0, kLongestNote));
}

std::string TakeNothingDownloadedNote(const std::string& dataFolder)
{
    const std::string path = NotePath(dataFolder);
    if (path.empty())
        return {};
    std::string why;
    {
        // A missing file yields no characters and so an empty result. The inner block closes the
        // stream before the file is removed.
        std::ifstream in(path, std::ios::binary);
        std::istreambuf_iterator<char> from(in), to;
        for (; from != to && why.size() < kLongestNote && *from != '\n' && *from != '\r'; ++from)
            why += *from;
    }
    std::error_code error;
    std::filesystem::remove(path, error);
    return why;
}
