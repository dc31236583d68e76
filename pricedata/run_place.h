#pragma once
// Where a run folder under processed/, or a deletion that kvdeleted.txt
// records, falls in the order the runs were made: the order a rebuild applies
// them in. The clock does not decide it, since it may be set back or repeat an
// hour: each run is numbered, "r<number>-<yyyymmdd-hhmmss>", one above every
// run and deletion known when it is made, and a deletion is recorded as
// "r<number>", the place before the run that number goes to next.
// Runs made before the numbering, "yyyymmdd-hhmmss" and ".2", ".3" ... for
// more in one second, come before every numbered run, by their time and then
// that count (".10" after ".9"); such a deletion, "yyyymmdd-hhmmss", comes
// after the runs named by its second and before its ".2".

#include <compare>
#include <cstdint>
#include <string>

class RunPlace {
public:
    static RunPlace OfRun(const std::string& name);
    static RunPlace OfDeletion(const std::string& place);

    // The name of the run numbered `number` and made at `stamp`
    // (ProcessedRunStamp), and the place of a deletion before it.
    static std::string RunName(std::uint64_t number, const std::string& stamp);
    static std::string DeletionBefore(std::uint64_t number);
    // A text that kvdeleted.txt may hold as a deletion's place.
    static bool IsDeletionPlace(const std::string& text);
    // A name that a run folder is given, by this version or an earlier one.
    static bool IsRunName(const std::string& name);

    // The lowest number a run made after this place may take.
    std::uint64_t NextNumber() const;

    auto operator<=>(const RunPlace&) const = default;

private:
    bool m_numbered = false;
    // Runs named by their time: the time, and the count within its second.
    std::string m_stamp;
    std::uint64_t m_number = 0;
    // Between places of one number: a numbered deletion before its run, a
    // deletion by time after the run of its second.
    int m_after = 0;
    // Two runs of one number (copied in by hand) keep an order all the same.
    std::string m_name;
};
