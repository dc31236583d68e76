// deps: kelvane_foundation
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/program_link_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const ProgramLinkRecord& record : ParseProgramLinkRecords(bytes)) {
        // Every text field ends inside its record, whatever the file held.
        if (strnlen(record.tag, sizeof(record.tag)) == sizeof(record.tag)
            || strnlen(record.dataFolder, sizeof(record.dataFolder)) == sizeof(record.dataFolder))
            std::abort();
    }
    return 0;
}
