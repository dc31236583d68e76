/*
 * Writes a list of entries to a new zip through minizip, optionally with a false checksum for
 * testing damaged archives.
 */
#include "tests/foundation/zip_builder.h"

#include <minizip/zip.h>

namespace testsupport {

bool WriteZip(const std::string& path, const std::vector<ZipEntry>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip)
        return false;
    bool ok = true;
    for (const auto& entry : entries) {
        zip_fileinfo info {};
        // Months count from 0, so 2 is March.
        info.tmz_date = { 26, 9, 15, 14, 2, 2019 };
        // In raw mode minizip stores the bytes as given and takes size and checksum from the
        // closing call.
        const bool raw = entry.crc.has_value();
        ok = ok
            && zipOpenNewFileInZip2(zip, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                   raw ? 0 : Z_DEFLATED, raw ? 0 : Z_DEFAULT_COMPRESSION, raw ? 1 : 0)
                == ZIP_OK
            && zipWriteInFileInZip(zip, entry.data.data(), static_cast<unsigned>(entry.data.size())) == ZIP_OK
            && (raw ? zipCloseFileInZipRaw(zip, entry.data.size(), *entry.crc) : zipCloseFileInZip(zip))
                == ZIP_OK;
    }
    // Closes the archive even after a failed entry.
    return zipClose(zip, nullptr) == ZIP_OK && ok;
}

} // namespace testsupport
