/*
 * Loads a folder of CSV price files into curves it owns and answers lookups by code or name.
 * InitializeFromDirectory fills m_curves; the queries then scan it from the front and turn an
 * unknown security into null, 0 or a default date. Loading again destroys the earlier curves, so
 * pointers obtained before must not be used afterwards.
 */
#include "pricedata/manual_input_data.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <strings.h>

namespace {

// Null and empty curves both give a default CDate, so the result of a failed lookup can be passed
// straight in.
CDate FirstDate(const CPDCurve* curve)
{
    return curve && curve->Size() > 0 ? curve->StartDate() : CDate();
}

CDate LastDate(const CPDCurve* curve)
{
    return curve && curve->Size() > 0 ? curve->EndDate() : CDate();
}

} // namespace

int CManualInputData::InitializeFromDirectory(const char* folder)
{
    // Cleared before the null check, so a null folder leaves no curves rather than the old ones.
    m_curves.clear();
    if (folder == nullptr)
        return 0;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // Errors go to ec instead of being thrown; a folder that cannot be opened yields no files.
    for (std::filesystem::directory_iterator it(folder, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec) && strcasecmp(it->path().extension().c_str(), ".csv") == 0)
            files.push_back(it->path());
    // Directory order is unspecified. Sorting fixes each curve's index and which of two files with
    // the same code is found first.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::unique_ptr<CPDCurve, CurveDeleter> curve(AllocateCPDCurve());
        if (curve->ReadCSV(path.c_str(), 0) != 0)
            continue;
        // The file names the security; a file without a code line uses its name as the code.
        if (curve->GetCode()[0] == '\0')
            curve->SetCode(path.stem().c_str());
        if (curve->GetName()[0] == '\0')
            curve->SetName(path.stem().c_str());
        curve->SetCurveType(PDCT_PRICE);
        m_curves.push_back(std::move(curve));
    }
    return NumberOfCurves();
}

const CPDCurve* CManualInputData::GetCurve(int index) const
{
    return index >= 0 && index < NumberOfCurves() ? m_curves[index].get() : nullptr;
}

const CPDCurve* CManualInputData::GetCurveByCode(const char* code) const
{
    if (code == nullptr)
        return nullptr;
    // Case-sensitive; when codes repeat, the first file in path order wins.
    for (const auto& curve : m_curves)
        if (std::strcmp(curve->GetCode(), code) == 0)
            return curve.get();
    return nullptr;
}

const CPDCurve* CManualInputData::GetCurveByName(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (const auto& curve : m_curves)
        if (std::strcmp(curve->GetName(), name) == 0)
            return curve.get();
    return nullptr;
}

const char* CManualInputData::GetName(const char* code) const
{
    const CPDCurve* curve = GetCurveByCode(code);
    return curve ? curve->GetName() : nullptr;
}

double CManualInputData::GetPriceOnDate(const char* code, const CDate& date) const
{
    const CPDCurve* curve = GetCurveByCode(code);
    return curve ? curve->GetY(date) : 0;
}

double CManualInputData::GetLatestPrice(const char* code, CDate* date) const
{
    const CPDCurve* curve = GetCurveByCode(code);
    if (curve == nullptr || curve->Size() == 0)
        return 0;
    // For an unknown code or an empty curve the return above leaves *date untouched.
    if (date != nullptr)
        *date = curve->EndDate();
    return curve->GetY(curve->Size() - 1);
}

CDate CManualInputData::GetCurveLastValidDate(const char* code) const
{
    return LastDate(GetCurveByCode(code));
}

CDate CManualInputData::GetCurveFirstValidDateByName(const char* name) const
{
    return FirstDate(GetCurveByName(name));
}

CDate CManualInputData::GetCurveLastValidDateByName(const char* name) const
{
    return LastDate(GetCurveByName(name));
}
