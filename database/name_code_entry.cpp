/*
 * Checks the name before the code, so an empty name is reported first even when the code is
 * unusable too.
 */
#include "database/name_code_entry.h"

#include "downloader/files/safe_code.h"

NameCodeProblem CheckNameCodeEntry(const std::string& name, const std::string& code)
{
    if (name.empty() || name.front() == ' ')
        return NameCodeProblem::Name;
    if (code.empty() || code.front() == ' ')
        return NameCodeProblem::Code;
    return IsUsableCode(code) ? NameCodeProblem::None : NameCodeProblem::UnsafeCode;
}
