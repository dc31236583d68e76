#pragma once
// Prices the user keeps by hand: one curve per security, each read from its own
// CSV file in the manual-data folder (see CPDCurve::ReadCSV). The rest of the
// program asks here for a code or name the price database does not hold.

#include <memory>
#include <string>
#include <vector>

#include "foundation/cdate.h"
#include "pricedata/cpdcurve.h"

class CManualInputData {
public:
    // Replaces the curves with those of the folder's "*.csv" files; a file that
    // cannot be read is skipped, one without points yet still names its security
    // (the file's name, unless a name line says otherwise). Returns the number of
    // curves now held.
    int InitializeFromDirectory(const char* folder);

    int NumberOfCurves() const { return static_cast<int>(m_curves.size()); }
    // The curves stay the object's; callers copy what they keep.
    const CPDCurve* GetCurve(int index) const;
    const CPDCurve* GetCurveByCode(const char* code) const;
    const CPDCurve* GetCurveByName(const char* name) const;
    bool CodeExists(const char* code) const { return GetCurveByCode(code) != nullptr; }
    bool NameExists(const char* name) const { return GetCurveByName(name) != nullptr; }
    const char* GetName(const char* code) const;

    // 0 when the code is unknown or has no point on the date.
    double GetPriceOnDate(const char* code, const CDate& date) const;
    // The last point's value, its date put in *date when given.
    double GetLatestPrice(const char* code, CDate* date) const;
    CDate GetCurveLastValidDate(const char* code) const;
    CDate GetCurveFirstValidDateByName(const char* name) const;
    CDate GetCurveLastValidDateByName(const char* name) const;

private:
    struct CurveDeleter {
        void operator()(CPDCurve* curve) const { CPDCurve::DeletePDCurve(curve); }
    };
    std::vector<std::unique_ptr<CPDCurve, CurveDeleter>> m_curves;
};
