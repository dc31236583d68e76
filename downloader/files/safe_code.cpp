/*
 * Joins folder, code and extension into a path once IsUsableCode accepts the code.
 */
#include "downloader/files/safe_code.h"

std::string CodeFilePath(const std::string& folder, const char* code, const char* extension)
{
    if (code == nullptr || !IsUsableCode(code))
        return {};
    return folder + "/" + code + extension;
}
