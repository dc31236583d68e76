/*
 * Judges whether a list of securities is sound, and lets a fetched one replace the local copy only
 * after the same judgement. The raw bytes are checked first, then the lines, and only then is the
 * file loaded into the table, which must offer something. The daily check and the fetch read into
 * tables of their own that are thrown away, so a caller who wants the rows must call
 * ReadMasterList itself.
 */
#include "downloader/master_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "downloader/files/binary_reader.h"
#include "foundation/file_checks.h"
#include "foundation/name_table.h"
#include "web/maker_server.h"

namespace {

// A text list holds printable bytes (code page 1252 too), tabs and line ends only.
bool IsTextByte(unsigned char c)
{
    return c >= 0x20 ? c != 0x7F : c == '\t' || c == '\r' || c == '\n';
}

// Every line with anything on it has a code before a comma.
bool EveryLineHasACode(std::string_view text)
{
    // Empty text passes here; ReadMasterList turns it down later because it offers nothing.
    while (!text.empty()) {
        // A last line without a line end gives npos, which min cuts to the text's length. The same
        // limit below keeps remove_prefix from going past the end, which would be undefined.
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;
        const size_t comma = line.find(',');
        // Blanks, tabs and quotes alone are no code, so "",Name is refused. ABC, passes, as the
        // name is not looked at here.
        if (comma == std::string_view::npos || line.substr(0, comma).find_first_not_of(" \t\"") == std::string_view::npos)
            return false;
    }
    return true;
}

// Something the editor offers: a code and a name of two characters or more.
bool OffersAnything(const CNameTable& table)
{
    for (int i = 0; i < table.GetNumRecs(); ++i) {
        const char* code = table.GetCode(i);
        const char* name = table.GetName(i);
        if (code && *code && name && std::strlen(name) > 1)
            return true;
    }
    return false;
}

} // namespace

MasterListRead ReadMasterList(const std::string& path, CNameTable& table)
{
    // Emptied before the file is opened, so a missing file does not leave the rows of an earlier
    // list.
    table.Reset();
    std::string text;
    if (!BinaryReader::LoadFile(path.c_str(), text))
        return MasterListRead::Missing;
    if (!std::all_of(text.begin(), text.end(), [](char c) { return IsTextByte(static_cast<unsigned char>(c)); })
        || !EveryLineHasACode(text) || table.LoadCodeNameText(path.c_str()) != 0 || !OffersAnything(table)) {
        // The load may already have put rows in the table when a later test fails.
        table.Reset();
        return MasterListRead::Damaged;
    }
    return MasterListRead::Read;
}

std::string MasterListProblem(MasterListRead read, const std::string& path)
{
    switch (read) {
    case MasterListRead::Read:
        return "";
    case MasterListRead::Missing:
        return "The list of securities on offer (" + path + ") could not be read.";
    case MasterListRead::Damaged:
        return "The list of securities on offer (" + path + ") is damaged and could not be read.";
    }
    return "";
}

bool MasterListIsCurrent(const std::string& path)
{
    CNameTable table;
    // The date is tested first, so a list from an earlier day is not read at all.
    return FileExistsAndModifiedToday(path.c_str()) && ReadMasterList(path, table) == MasterListRead::Read;
}

MasterListFetch FetchMasterList(const std::string& path, const char* listFile, const char* version)
{
    CNameTable table;
    const std::string fresh = path + ".new";
    // Failed covers a rename that did not work as well as a server that gave nothing; in both
    // cases the local file is still the old one.
    MasterListFetch outcome = MasterListFetch::Failed;
    if (FetchSecuritiesList(listFile, fresh.c_str(), version))
        outcome = ReadMasterList(fresh, table) != MasterListRead::Read ? MasterListFetch::Refused
            : std::rename(fresh.c_str(), path.c_str()) == 0            ? MasterListFetch::Fetched
                                                                       : MasterListFetch::Failed;
    // Clears a refused list or one that could not be renamed; after a good rename the name is
    // already free.
    std::remove(fresh.c_str());
    return outcome;
}

std::string MasterListRefusal(const std::string& path)
{
    return "The list of securities on offer that the Kelvane server sent could not be read; the earlier list ("
        + path + ") is kept.";
}
