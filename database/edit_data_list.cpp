/*
 * Holds a curve's points as plain rows between Fill, which copies them out, and Rebuild, which
 * writes them back. Replace checks a point before storing it, while Append stores it as given, so
 * a caller of Append checks beforehand. Rows stay in the order they were entered; date order and
 * one point per date are settled only in Rebuild.
 */
#include "database/edit_data_list.h"

#include <unordered_set>

#include "database/date_text.h"
#include "pricedata/cpdcurve.h"

std::string CheckDateAndValue(const CDate& date, double value, bool dateTaken, DateFormatSpecifier order)
{
    // Written as a negated test so that a NaN, for which every comparison is false, is refused as
    // well.
    if (!(value > 0))
        return "Value must be greater than zero";
    if (!date.Valid())
        return "Choose a date";
    // Comes after the validity test, as the text formats the date.
    if (date.WeekEnd())
        return DayAndDate(date, order) + " is a weekend day, data not added";
    if (dateTaken)
        return "An entry on this date (" + FormattedDate(date, order) + ") already exists";
    return {};
}

std::string AddedText(const CDate& date, double value, DateFormatSpecifier order)
{
    return DayAndDate(date, order) + ", " + TwoDecimals(value) + " added";
}

void EditDataList::Fill(const CPDCurve& curve)
{
    m_rows.clear();
    m_rows.reserve(static_cast<size_t>(curve.Size()));
    for (int i = 0; i < curve.Size(); ++i)
        m_rows.push_back({ curve.GetDate(i), curve.GetY(i) });
    m_name = curve.GetName();
    m_code = curve.GetCode();
    m_modified = false;
}

std::string EditDataList::DateText(int index, DateFormatSpecifier order) const
{
    return FormattedDate(Row(index).date, order);
}

std::string EditDataList::ValueText(int index) const
{
    return TwoDecimals(Row(index).value);
}

void EditDataList::SetCode(const std::string& code)
{
    // Setting the code it already has leaves the list unmodified.
    if (code == m_code)
        return;
    m_code = code;
    m_modified = true;
}

std::string EditDataList::Replace(int index, const CDate& date, double value, DateFormatSpecifier order)
{
    bool taken = false;
    // The row itself is skipped, so a new value on an unchanged date is not refused as a
    // duplicate.
    for (int i = 0; i < Size(); ++i)
        taken = taken || (i != index && Row(i).date.ToIntValue() == date.ToIntValue());
    std::string problem = CheckDateAndValue(date, value, taken, order);
    if (!problem.empty())
        return problem;
    DataRow& row = m_rows[static_cast<size_t>(index)];
    // Confirming a point without changing it does not mark the list modified.
    if (row.date != date || row.value != value)
        m_modified = true;
    row = { date, value };
    return {};
}

void EditDataList::Remove(int index)
{
    // The index must name an existing row; erasing at the end position is undefined.
    m_rows.erase(m_rows.begin() + index);
    m_modified = true;
}

void EditDataList::Append(const CDate& date, double value)
{
    m_rows.push_back({ date, value });
    m_modified = true;
}

void EditDataList::RollBack(const Mark& mark)
{
    // Only rows at the end are cut, so the mark fits only if nothing but Append ran since it was
    // taken; a removed or replaced row does not come back.
    if (mark.rows < m_rows.size())
        m_rows.resize(mark.rows);
    m_modified = mark.modified;
}

void EditDataList::Rebuild(CPDCurve& curve) const
{
    curve.AllocatePoints(Size());
    std::unordered_set<int> taken;
    // insert reports true only for the first row with a date. Rows of 10.0 and then 11.0 on one
    // day give a single point of 10.0.
    for (const DataRow& row : m_rows)
        if (taken.insert(row.date.ToIntValue()).second)
            curve.AddPoint(row.date, row.value);
    curve.SortInDateOrder();
    curve.SetCode(m_code.c_str());
}

std::string EditDataList::CancelQuestion() const
{
    if (m_name.empty())
        return "Are you sure you want to cancel?";
    return m_name + " has been modified\nAre you sure you want to cancel?";
}
