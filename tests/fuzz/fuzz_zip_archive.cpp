// deps: kelvane_foundation
// Opens, lists and extracts an archive made of arbitrary bytes, and checks
// that nothing was written outside the destination folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "foundation/zip_archive_reader.h"
#include "foundation/zip_extract.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string pattern = (fs::temp_directory_path() / "fuzz-zip-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return 0;
    const fs::path root(pattern);
    const std::string archive = (root / "in.zip").string();
    std::ofstream(archive, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const std::string out = (root / "out").string();

    CZipArchiveReader reader(archive);
    reader.GetEntryCount();
    for (int i = 0; reader.GetEntryName(i); ++i)
        reader.HasEntry(reader.GetEntryName(i));
    for (bool keepPaths : { true, false }) {
        reader.ExtractAll(out, keepPaths);
        if (const char* first = reader.GetEntryName(0))
            reader.ExtractEntry(out, first, keepPaths);
    }

    for (const auto& entry : fs::directory_iterator(root))
        if (entry.path() != archive && entry.path() != out)
            std::abort();
    fs::remove_all(root);
    return 0;
}
