/*
 * Words the question asked before securities are deleted, and runs the deletions through a
 * callback while counting the removed entries and those without a code.
 */
#include "app/security_deletion.h"

std::string DeleteSecuritiesQuestion(int count)
{
    if (count < 2)
        return "Are you sure you want to delete this security from the database?";
    return "Are you sure you want to delete these " + std::to_string(count)
        + " securities from the database?";
}

DeletionResult DeleteChosenSecurities(
    const std::vector<DeletionChoice>& chosen, const std::function<bool(const std::string&)>& deleteCode)
{
    DeletionResult result;
    for (const DeletionChoice& choice : chosen) {
        // Tested before the code, so a manual entry without one is not counted as skipped. A
        // refused deletion is not counted either: the two counts can add up to less than the
        // number chosen.
        if (choice.manual)
            continue;
        if (choice.code.empty())
            ++result.skipped;
        else if (deleteCode(choice.code))
            ++result.deleted;
    }
    return result;
}
