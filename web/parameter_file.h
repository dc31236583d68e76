#pragma once
// A parameter file of the maker's server as the programs keep it in a temp folder.
// A copy that is there but does not read whole (cut short, damaged on disk) is
// neither used nor kept until its next daily or per-run fetch: it is fetched again
// at once, so one bad download does not leave a reader or a look-up without its
// file for the rest of the day.

#include <functional>
#include <string>
#include <vector>

// Reads the copy at path with read; when the copy is there but does not read,
// fetches it again with fetch and reads once more. The lines for the log that say
// so are added to notes (when given). False without a whole file; a missing copy
// is the fetch's failure, which the caller reports in its own way.
bool LoadParameterFileOrFetchAgain(const std::string& path, const std::function<bool()>& read,
    const std::function<bool()>& fetch, std::vector<std::string>* notes);
