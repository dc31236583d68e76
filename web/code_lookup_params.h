#pragma once
// The code look-up's parameter file "cluparams.cfg": the hosts and paths of the
// search pages that find a security's code from its name, one per country choice.
// The maker's server publishes it; each program fetches it into its data folder's
// temp folder once per run, and an older copy serves when the fetch fails; a copy
// that does not read whole is fetched again at once.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CCodeLookupParams {
public:
    static constexpr const char* kFileName = "cluparams.cfg";
    static constexpr size_t kFurtherTexts = 10;

    // The fields in file order. A text is absent when its length byte is 0.
    struct Fields {
        uint32_t header = 0;
        uint8_t flagA = 0;
        std::optional<std::string> lookupHost0, lookupPath0;
        uint8_t flagB = 0;
        std::optional<std::string> lookupHost1, lookupPath1;
        int32_t number = 0;
        std::array<std::optional<std::string>, kFurtherTexts> further;
    };

    // {tempFolder}/cluparams.cfg.
    static std::string GetFilePath(const std::string& tempFolder);
    // GETs "/params/cluparams.cfg" from the maker's server into the folder.
    static bool Fetch(const std::string& tempFolder);
    // Fetches the file unless a fetch into that folder has succeeded in this run,
    // then reads it from the folder whether or not the fetch succeeded; a copy
    // there that does not read whole is fetched again and read once more, with
    // lines for the log that say so added to notes (when given).
    bool Load(const std::string& tempFolder, std::vector<std::string>* notes = nullptr);
    // False for a file cut short. A text's bytes end at its first NUL or at its
    // length byte, whichever comes first, so no text reaches past its field.
    bool LoadFromBytes(const std::string& bytes);

    const Fields& GetFields() const { return m_f; }

private:
    Fields m_f;
};
