/*
 * Fetches the look-up's parameter file into a temp folder and parses it into Fields. Load ties the
 * steps together: it fetches when no fetch into that folder has succeeded yet, then reads the copy
 * through LoadParameterFileOrFetchAgain, which may call the same fetch again. The set of fetched
 * folders is shared by all objects in the process, while the parsed fields belong to each object.
 */
#include "web/code_lookup_params.h"

#include <set>

#include "downloader/files/binary_reader.h"
#include "foundation/folders.h"
#include "web/parameter_file.h"
#include "web/web_connection.h"
#include "web/web_settings.h"

namespace {

bool ReadText(BinaryReader& in, std::optional<std::string>& out)
{
    uint8_t length = 0;
    if (!in.Read(length))
        return false;
    if (length == 0) {
        out.reset();
        return true;
    }
    // The length byte limits a text to 255 bytes. All of them are consumed even when the text ends
    // sooner, which keeps the next field aligned: length 5 with "ab", NUL, "cd" gives "ab" and
    // moves on five bytes. A text whose first byte is NUL is present but empty, unlike one of
    // length 0.
    std::string bytes(length, '\0');
    if (!in.ReadBytes(bytes.data(), length))
        return false;
    out.emplace(bytes.c_str());
    return true;
}

// The folders a fetch has succeeded into during this run.
std::set<std::string>& FetchedFolders()
{
    static std::set<std::string> folders;
    return folders;
}

} // namespace

std::string CCodeLookupParams::GetFilePath(const std::string& tempFolder)
{
    return tempFolder + "/" + kFileName;
}

bool CCodeLookupParams::Fetch(const std::string& tempFolder)
{
    MakeDirectory(tempFolder.c_str());
    CWebConnection web(GetWebApplicationName().c_str(), GetServerHostName().c_str());
    const std::string object = std::string("/params/") + kFileName;
    return web.Connect() && web.DownloadToFile(object.c_str(), GetFilePath(tempFolder).c_str());
}

bool CCodeLookupParams::Load(const std::string& tempFolder, std::vector<std::string>* notes)
{
    // With an empty folder the path would become "/cluparams.cfg", in the root of the file system.
    if (tempFolder.empty())
        return false;
    const auto fetch = [&] {
        const bool fetched = Fetch(tempFolder);
        // Only a success is remembered, so after a failed fetch the next Load tries again.
        if (fetched)
            FetchedFolders().insert(tempFolder);
        return fetched;
    };
    // The result is ignored on purpose: an older copy may still be there for the read below.
    if (!FetchedFolders().count(tempFolder))
        fetch();
    const std::string path = GetFilePath(tempFolder);
    return LoadParameterFileOrFetchAgain(
        path,
        [&] {
            std::string bytes;
            return BinaryReader::LoadFile(path.c_str(), bytes) && LoadFromBytes(bytes);
        },
        fetch, notes);
}

bool CCodeLookupParams::LoadFromBytes(const std::string& bytes)
{
    BinaryReader in(bytes.data(), bytes.size());
    Fields f;
    // The order of the chain is the file format. Each step starts where the one before it stopped,
    // so a field cannot be moved or left out without shifting all that follow.
    bool read = in.Read(f.header) && in.Read(f.flagA) && ReadText(in, f.lookupHost0)
        && ReadText(in, f.lookupPath0) && in.Read(f.flagB) && ReadText(in, f.lookupHost1)
        && ReadText(in, f.lookupPath1) && in.Read(f.number);
    for (auto& text : f.further)
        read = read && ReadText(in, text);
    if (!read)
        return false;
    // The fields are replaced only after a whole read, so a short file leaves the earlier values
    // in place.
    m_f = std::move(f);
    return true;
}
