#pragma once
// What the manual data editing dialogs hold apart from their windows: the rows
// of dates and values of one curve with its code, the checks a new or changed
// point must pass, and the curve made again from the rows. Rows keep the dates
// and values themselves, so nothing is read back from the text on screen.

#include <string>
#include <vector>

#include "foundation/cdate.h"

class CPDCurve;

struct DataRow {
    CDate date;
    double value = 0;
};

// "" when a point on the date with the value may be added, else the status text
// saying why not: a value not above 0, a weekend day, or a date that is taken.
std::string CheckDateAndValue(const CDate& date, double value, bool dateTaken, DateFormatSpecifier order);
// "Mon 04/03/2024, 12.5 added"
std::string AddedText(const CDate& date, double value, DateFormatSpecifier order);

class EditDataList {
public:
    // The rows, code and name of the curve; nothing is modified yet.
    void Fill(const CPDCurve& curve);

    int Size() const { return static_cast<int>(m_rows.size()); }
    const DataRow& Row(int index) const { return m_rows[static_cast<size_t>(index)]; }
    std::string DateText(int index, DateFormatSpecifier order) const;
    std::string ValueText(int index) const;
    const std::string& Name() const { return m_name; }
    const std::string& Code() const { return m_code; }

    // Every change marks the list modified.
    void SetCode(const std::string& code);
    // "" when done, else the text of CheckDateAndValue; another row on the date refuses it.
    std::string Replace(int index, const CDate& date, double value, DateFormatSpecifier order);
    void Remove(int index);
    void Append(const CDate& date, double value);
    bool Modified() const { return m_modified; }

    // Appended rows can be taken back (the add dialog cancelled): the state to return to.
    struct Mark {
        size_t rows;
        bool modified;
    };
    Mark GetMark() const { return { m_rows.size(), m_modified }; }
    void RollBack(const Mark& mark);

    // The curve's points and code from the rows: in date order, the upper row of
    // a date kept.
    void Rebuild(CPDCurve& curve) const;

    // The question before changes are dropped.
    std::string CancelQuestion() const;

private:
    std::vector<DataRow> m_rows;
    std::string m_name;
    std::string m_code;
    bool m_modified = false;
};
