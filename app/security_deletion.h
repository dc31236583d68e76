#pragma once
// Deleting securities chosen in the Edit Database selection: the question
// asked first, and the deletions, where an entry without a code is passed over
// rather than ending the whole run.

#include <functional>
#include <string>
#include <vector>

struct DeletionChoice {
    std::string code; // empty when the entry has none
    bool manual = false; // manual input data: not in the price database
};

struct DeletionResult {
    int deleted = 0;
    int skipped = 0; // entries without a code
};

// "Are you sure you want to delete this security ..." or "... these %d securities ...".
std::string DeleteSecuritiesQuestion(int count);

// deleteCode: removes one security; true when it was removed.
DeletionResult DeleteChosenSecurities(
    const std::vector<DeletionChoice>& chosen, const std::function<bool(const std::string&)>& deleteCode);
