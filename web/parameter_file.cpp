/*
 * Reads a parameter file through the caller's callbacks and, if an existing copy does not read,
 * fetches and reads it once more. There is no loop, so a call makes at most one fetch and two
 * reads.
 */
#include "web/parameter_file.h"

#include "foundation/file_checks.h"

bool LoadParameterFileOrFetchAgain(const std::string& path, const std::function<bool()>& read,
    const std::function<bool()>& fetch, std::vector<std::string>* notes)
{
    if (read())
        return true;
    if (!FileExists(path.c_str()))
        return false;
    const auto note = [notes](const std::string& line) {
        if (notes)
            notes->push_back(line);
    };
    note("The parameter file " + path + " could not be read, so it is fetched again.");
    if (fetch() && read())
        return true;
    // For a path without a slash, npos + 1 wraps to 0 and the whole path serves as the name.
    const std::string name = path.substr(path.find_last_of('/') + 1);
    note("The parameter file " + name + " from the Kelvane server could not be read.");
    return false;
}
