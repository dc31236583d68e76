// deps: kelvane_foundation
// Opens, lists and extracts an archive made of arbitrary bytes, and checks
// that nothing was written outside the destination folder, nor in any of the
// folders above it up to a fresh top folder of its own, and that extracting
// accounts for every entry listed: written, refused or failed, none lost.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/zip_archive_reader.h"
#include "foundation/zip_extract.h"

namespace fs = std::filesystem;

namespace {

// True when path lies inside folder (or is it).
bool IsWithin(const fs::path& path, const fs::path& folder)
{
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string pattern = (fs::temp_directory_path() / "fuzz-zip-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 0;
    const fs::path root(pattern);
    // Three empty folders stand between the destination and the top: an entry
    // that climbs out of the destination lands in one of them.
    const fs::path above = root / "a" / "b" / "c";
    const fs::path out = above / "out";
    fs::create_directories(above);
    const std::string archive = (root / "in.zip").string();
    std::ofstream(archive, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    CZipArchiveReader reader(archive);
    reader.GetEntryCount();
    size_t listed = 0;
    for (; reader.GetEntryName(static_cast<int>(listed)); ++listed)
        reader.HasEntry(reader.GetEntryName(static_cast<int>(listed)));
    for (bool keepPaths : { true, false }) {
        const ZipExtraction all = reader.ExtractAll(out.string(), keepPaths);
        if (all.opened && static_cast<size_t>(all.extracted) + all.unsafe.size() + all.failed.size() != listed)
            std::abort();
        if (const char* first = reader.GetEntryName(0))
            reader.ExtractEntry(out.string(), first, keepPaths);
    }

    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path& path = entry.path();
        const bool expected = path == archive || IsWithin(out, path) || IsWithin(path, out);
        if (!expected)
            std::abort();
    }
    fs::remove_all(root);
    return 0;
}
