#include "downloader/files/safe_code.h"

#include <cstring>

bool IsSafeFileCode(const char* code)
{
    if (!code || !*code || std::strcmp(code, ".") == 0 || std::strstr(code, ".."))
        return false;
    for (const char* c = code; *c; ++c) {
        unsigned char u = static_cast<unsigned char>(*c);
        if (u < 32 || u == 127 || u == '/' || u == '\\' || u == ',')
            return false;
    }
    return true;
}

std::string CodeFilePath(const std::string& folder, const char* code, const char* extension)
{
    if (!IsSafeFileCode(code))
        return {};
    return folder + "/" + code + extension;
}
