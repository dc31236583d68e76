/*
 * Keeps the factors in a plain vector, searched from the front by code, and moves it to and from a
 * text file. Every lookup and change goes through Find, so with duplicate codes, which a file may
 * hold, the first one counts. Save and Load work out the path and leave the reading and writing to
 * SaveTo and LoadFrom.
 */
#include "portfolio/price_factor_list.h"

#include <algorithm>
#include <cstring>

#include "foundation/atomic_file.h"
#include "foundation/comma_separated_line.h"
#include "foundation/text_helpers.h"
#include "foundation/text_line_reader.h"
#include "pricedata/price_data_library.h"

namespace {

constexpr int kLongestCode = 26;

// A code of 27 characters or more is left empty rather than cut, since a cut code could match
// another security. SaveTo leaves such entries out.
PriceFactorEntry MakeEntry(const char* code, double factor)
{
    PriceFactorEntry entry;
    if (std::strlen(code) <= kLongestCode)
        entry.code = code;
    entry.factor = factor;
    return entry;
}

} // namespace

// A null code matches no entry and so gives end().
std::vector<PriceFactorEntry>::iterator CPriceFactorList::Find(const char* code)
{
    return std::find_if(m_entries.begin(), m_entries.end(),
        [code](const PriceFactorEntry& entry) { return code != nullptr && entry.code == code; });
}

bool CPriceFactorList::GetFactor(const char* code, double* factor) const
{
    *factor = 1.0;
    // The cast only lets this const method share Find; nothing is changed through the iterator.
    auto it = const_cast<CPriceFactorList*>(this)->Find(code);
    if (it == m_entries.end())
        return false;
    *factor = it->factor;
    return true;
}

bool CPriceFactorList::AddFactor(const char* code, double factor)
{
    double existing;
    // Null is refused here because MakeEntry measures the code with strlen.
    if (code == nullptr || GetFactor(code, &existing))
        return false;
    m_entries.push_back(MakeEntry(code, factor));
    return true;
}

bool CPriceFactorList::UpdateFactor(const char* code, double factor)
{
    auto it = Find(code);
    if (it == m_entries.end())
        return false;
    it->factor = factor;
    return true;
}

bool CPriceFactorList::RemoveFactor(const char* code)
{
    auto it = Find(code);
    if (it == m_entries.end())
        return false;
    m_entries.erase(it);
    return true;
}

bool CPriceFactorList::GetFilePath(char* buffer, int length) const
{
    const char* folder = GetPortfolioDirectory();
    if (folder == nullptr || buffer == nullptr || length <= 0)
        return false;
    int needed = std::snprintf(buffer, static_cast<size_t>(length), "%s/psFactors.csv", folder);
    // snprintf returns the length the whole path needs, so a value of length or more means it was
    // cut.
    return needed >= 0 && needed < length;
}

bool CPriceFactorList::Save() const
{
    char path[512];
    return GetFilePath(path, sizeof path) && SaveTo(path);
}

bool CPriceFactorList::Load()
{
    char path[512];
    // Cleared before the path is known, so the list is empty even when there is no folder.
    m_entries.clear();
    return GetFilePath(path, sizeof path) && LoadFrom(path);
}

bool CPriceFactorList::SaveTo(const std::string& path) const
{
    std::string text;
    for (const PriceFactorEntry& entry : m_entries)
        if (!entry.code.empty())
            text += entry.code + "," + FormatDecimal(entry.factor) + "\n";
    // With no line to write the file is still replaced by an empty one and the result is false, so
    // false alone does not mean that writing failed.
    return WriteFileAtomically(path, text) && !text.empty();
}

bool CPriceFactorList::LoadFrom(const std::string& path)
{
    m_entries.clear();
    CTextLineReader reader(path.c_str());
    if (!reader.IsOpen())
        return false;
    char line[256];
    while (reader.ReadLine(line, sizeof line)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        CCommaSeparatedLine fields(line);
        char code[256];
        char factor[64];
        fields.GetField(0, code, sizeof code);
        fields.GetField(1, factor, sizeof factor);
        m_entries.push_back(MakeEntry(code, ParseDecimal(factor)));
    }
    return !m_entries.empty();
}
