/*
 * Turns each trouble reported by the registry layer into one notice for the user. LinesOf chooses
 * the wording by the kind of trouble, and TakeSettingsStoreNotices joins its lines with the
 * caller's line break, keeping the order in which the troubles were handed over.
 */
#include "foundation/settings_store_notices.h"

#include "platform/registry.h"

namespace {

std::vector<std::string> LinesOf(const platform::RegistryStoreTrouble& trouble)
{
    using Kind = platform::RegistryStoreTrouble::Kind;
    if (trouble.kind == Kind::Unusable)
        return { "The settings file", trouble.storePath, "cannot be opened (" + trouble.reason + ").",
            "No setting is kept in this run, and every setting reads its default." };
    if (trouble.kind == Kind::Unwritable)
        return { "The settings file", trouble.storePath, "cannot be written (" + trouble.reason + ").",
            "The settings read as they were stored, but no change made in this run is kept." };
    // Reached for every kind other than the two above, so a kind added later would be reported as
    // damage unless it gets its own branch.
    std::vector<std::string> lines { "The settings file", trouble.storePath,
        "was damaged (" + trouble.reason + "). It has been kept as", trouble.keptPath };
    if (trouble.carriedOver == 0) {
        lines.push_back("and a new settings file has been started: nothing could be read");
        lines.push_back("from the damaged one, so every setting is back at its default.");
    } else {
        lines.push_back("and a new settings file has been started with the "
            + std::to_string(trouble.carriedOver) + " values that");
        lines.push_back("could still be read from it; the other settings are back at their defaults.");
    }
    return lines;
}

} // namespace

std::vector<std::string> TakeSettingsStoreNotices(const std::string& lineBreak)
{
    std::vector<std::string> notices;
    for (const platform::RegistryStoreTrouble& trouble : platform::TakeRegistryStoreTroubles()) {
        std::string notice;
        // The break goes before each line except the first, so a notice neither begins nor ends
        // with one: lines A, B and a break of " " give "A B".
        for (const std::string& line : LinesOf(trouble))
            notice += (notice.empty() ? "" : lineBreak) + line;
        notices.push_back(notice);
    }
    return notices;
}
