/*
 * Builds the sorted entries behind the selection dialog and answers its searches with indexes into
 * them. Fill takes rows from the latest day of the price list, adds manual curves unless
 * everything is to be listed, and sorts by lower-cased shown name. The searches walk that order
 * and return the first hit or -1, so an index holds until the next Fill. Sorting and name search
 * both go through ShownName, so the manual-data suffix counts in them.
 */
#include "database/select_companies.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <strings.h>

#include "database/date_text.h"
#include "pricedata/manual_input_data.h"
#include "pricedata/price_data_list.h"

namespace {

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // accented CP1252 letters can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

} // namespace

int SelectCompaniesList::Fill(
    const CPriceDataList* list, const CManualInputData* manual, bool listAll, bool onlyPriced)
{
    m_entries.clear();
    m_entries.reserve(4000);
    if (list != nullptr && list->Size() > 0) {
        const CPriceDataOnDay* day = list->GetDayData(list->Size() - 1);
        for (int i = 0; day != nullptr && i < list->NumberOfCompanies(); ++i) {
            const char* code = nullptr;
            const char* name = nullptr;
            float price = 0;
            unsigned volume = 0;
            if (!day->CodeAndNameAndPrice(i, &code, &name, &price, &volume))
                continue;
            // A price of 0 with onlyPriced set and listAll clear is dropped; either listAll or a
            // clear onlyPriced lets it through.
            if (!(price > 0 || !onlyPriced || listAll))
                continue;
            // Two-letter codes that repeat another security's name are index aliases.
            if (std::char_traits<char>::length(code) == 2 && list->CodeHasDuplicateName(code))
                continue;
            m_entries.push_back({ name != nullptr ? name : "", code, 0 });
        }
    }
    if (!listAll && manual != nullptr)
        for (int i = 0; i < manual->NumberOfCurves(); ++i) {
            const CPDCurve* curve = manual->GetCurve(i);
            if (curve != nullptr && curve->GetCode()[0] != '\0' && curve->GetName()[0] != '\0')
                m_entries.push_back({ curve->GetName(), curve->GetCode(), kManualEntryType });
        }
    std::vector<std::pair<std::string, SelectEntry>> keyed;
    keyed.reserve(m_entries.size());
    // The separator sorts a name before longer names that begin with it: "abc \tZZ" comes before
    // "abc def \tAA", since a tab is below any letter. Equal names fall back to their codes.
    for (int i = 0; i < Size(); ++i)
        keyed.emplace_back(Lower(ShownName(i)) + " \t" + m_entries[static_cast<size_t>(i)].code,
            m_entries[static_cast<size_t>(i)]);
    std::stable_sort(
        keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        m_entries[i] = std::move(keyed[i].second);
    return Size();
}

std::string SelectCompaniesList::ShownName(int index) const
{
    const SelectEntry& entry = Entry(index);
    return entry.type == kManualEntryType ? entry.name + kManualSuffix : entry.name;
}

// Two passes, so a name that begins with the text wins over an earlier row that merely contains
// it: with "Anglo Bank" at 0 and "Bank One" at 1, "bank" gives 1.
int SelectCompaniesList::FindEntry(const std::string& text, int start) const
{
    // An empty text would count as a prefix of the first name tried.
    if (text.empty())
        return -1;
    start = std::max(start, 0);
    for (int i = start; i < Size(); ++i)
        if (strncasecmp(ShownName(i).c_str(), text.c_str(), text.size()) == 0)
            return i;
    std::string wanted = Lower(text);
    for (int i = start; i < Size(); ++i)
        if (Lower(ShownName(i) + "  " + Entry(i).code).find(wanted) != std::string::npos)
            return i;
    return -1;
}

int SelectCompaniesList::FindCode(const std::string& text) const
{
    // Just the first 199 characters count. An empty text matches the first entry.
    std::string wanted = text.substr(0, 199);
    std::transform(
        wanted.begin(), wanted.end(), wanted.begin(), [](unsigned char c) { return std::toupper(c); });
    for (int i = 0; i < Size(); ++i)
        if (Entry(i).code.compare(0, wanted.size(), wanted) == 0)
            return i;
    return -1;
}

// The second search starts at the top and can reach `current` again, so a sole match is returned
// once more instead of -1.
int SelectCompaniesList::FindNext(const std::string& text, int current) const
{
    int found = FindEntry(text, current + 1);
    return found >= 0 ? found : FindEntry(text, 0);
}

std::string SelectCompaniesList::DataRangeText(
    int index, const CPriceDataList* list, const CManualInputData* manual, DateFormatSpecifier order) const
{
    if (index < 0 || index >= Size())
        return {};
    const SelectEntry& entry = Entry(index);
    char text[256] = {};
    // Database entries are looked up by code, manual ones by name. A database entry without a
    // valid first date falls through to the manual lookup.
    if (list != nullptr && entry.type != kManualEntryType) {
        CDate first = list->GetCurveFirstValidDate(entry.code.c_str());
        if (first.Valid()) {
            CDate last = list->GetCurveLastValidDate(entry.code.c_str());
            std::snprintf(text, sizeof text, "%s available data %s to %s, %-d days (%-8.2f)",
                entry.code.c_str(), FormattedDate(first, order).c_str(), FormattedDate(last, order).c_str(),
                // Both ends count: a history from Monday to Friday is five days.
                last.ToIntValue() - first.ToIntValue() + 1, list->Price(entry.code.c_str(), last));
            return text;
        }
    }
    if (manual != nullptr) {
        CDate first = manual->GetCurveFirstValidDateByName(entry.name.c_str());
        if (first.Valid()) {
            std::snprintf(text, sizeof text, "%s available data %s to %s", entry.code.c_str(),
                FormattedDate(first, order).c_str(),
                FormattedDate(manual->GetCurveLastValidDateByName(entry.name.c_str()), order).c_str());
            return text;
        }
    }
    return {};
}
