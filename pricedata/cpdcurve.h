#pragma once
// A dated series of doubles: a security's prices or an indicator computed from
// them, with what a chart shows of it and, for an indicator, how to make it again.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/cdate.h"
#include "pricedata/pd_curve_type.h"

class CPDElement;

// Point storage whose resize leaves new elements unset: every computation writes
// each point once, so zero-filling first would be a wasted pass over the memory.
template <typename T> struct PDUninitAllocator : std::allocator<T> {
    template <typename U> struct rebind {
        using other = PDUninitAllocator<U>;
    };
    using std::allocator<T>::allocator;
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using PDDateArray = std::vector<int, PDUninitAllocator<int>>;
using PDValueArray = std::vector<double, PDUninitAllocator<double>>;

// What an indicator curve was computed with, so that it can be computed again
// from fresh prices. `member` names the computation by its curve type.
struct PDCurveRecipe {
    static constexpr int kMaxParams = 6;
    PDCurveType member = PDCT_UNDEFINED;
    int paramCount = 0;
    double params[kMaxParams] = {};
    int startDate = 0; // weekday numbers limiting the source; 0: no limit
    int endDate = 0;
    std::string descriptionSuffix; // appended by the caller after creation

    bool SameDefinition(const PDCurveRecipe& other) const;
};

// Supplies the daily highs and lows of a price curve, aligned index by index with
// it (0 where a day has none). Returns false when the curve's security has none.
using PDHighLowSource
    = bool (*)(const class CPDCurve& closes, std::vector<double>* highs, std::vector<double>* lows);
void SetPDHighLowSource(PDHighLowSource source);

class CPDCurve {
public:
    CPDCurve();
    explicit CPDCurve(PDCurveType type, int capacity = 0);
    CPDCurve(const CPDCurve& other);
    CPDCurve& operator=(const CPDCurve& other);
    ~CPDCurve();

    // Frees a curve with its related curves; null is ignored.
    static void DeletePDCurve(CPDCurve* curve);
    // True while `p` is the address of a curve that has not been freed.
    static bool IsLiveCurve(const void* p);
    static int MaximumCodeLength() { return 27; }

    // Points. Dates are weekday numbers (CDate::ToIntValue); index look-ups
    // assume the points are in date order, as every computation leaves them.
    int Size() const { return static_cast<int>(m_dates.size()); }
    void PreAllocate(int count);
    // Replaces the points with consecutive weekdays from `start` (a weekend day
    // counts as the Friday before), as many as the last PreAllocate made room
    // for, each with the value 0.
    void PopulateCurveDates(const CDate& start);
    void AllocatePoints(int count); // empties the curve and reserves room
    void DeletePoints();
    int AddPoint(int date, double value); // 0: added; 1: no valid date
    int AddPoint(const CDate& date, double value);
    void SortInDateOrder();
    bool SetElement(int index, double value);
    int GetDateInt(int index) const;
    CDate GetDate(int index) const;
    double GetY(int index) const; // 0 out of range
    double GetY(const CDate& date) const; // 0 when the date has no point
    bool GetElement(int index, CDate* date, double* value) const;
    CPDElement GetEl(int index) const;
    bool DateExists(const CDate& date) const;
    const int* Dates() const { return m_dates.data(); }
    const double* Values() const { return m_values.data(); }

    int GetIntDateIndex(int date) const; // -1 when the date has no point
    int IndexFromIntDate(int date) const { return GetIntDateIndex(date); }
    int NearIndexFromIntDate(int date) const; // -1 only for an empty curve
    int GetDateIndex(const CDate& date) const;
    int StartDateInt() const;
    int EndDateInt() const;
    CDate StartDate() const;
    CDate EndDate() const;
    int GetXRange() const; // weekdays from the first date to the last, both counted

    double MinPrice() const;
    double MaxPrice() const;
    double FindMinPrice(int fromDate, int toDate) const;
    double FindMaxPrice(int fromDate, int toDate) const;
    // The lowest and highest values dated fromDate..toDate; false, and nothing
    // written, when the curve has no point in those dates. A curve aligned to
    // another's dates holds 0 where its day has no value: `skipZeros` leaves those out.
    bool FindPriceRange(int fromDate, int toDate, double* min, double* max, bool skipZeros = false) const;
    double AveragePrice(int fromDate, int toDate) const;
    double StandardDeviation(int fromDate, int toDate) const;
    bool CurveSectionHiLo(int i0, int i1, double* low, double* high, int* lowIndex, int* highIndex) const;
    bool CurveSectionLargestSingleDayChanges(
        int i0, int i1, double* fall, double* rise, int* fallIndex, int* riseIndex) const;
    bool HasNegativeY() const;
    bool HasZeroY() const;
    double GetLatestPrice(CDate* date = nullptr) const;
    long GetLatestDataTime() const { return m_latestDataTime; }
    void SetLatestDataTime(long t) { m_latestDataTime = t; }

    void ScalePriceValues(double factor);
    void TruncateCurve(const CDate& last);
    CPDCurve* CutCurve(const CDate& from, const CDate& to) const;
    CPDCurve* StopLossLine(double value) const;
    CPDCurve* HorizontalLine(double value) const;
    CPDCurve* VerticalLine(const CDate& date) const;
    // This curve's values on the dates of `base` (0 where this curve has none).
    CPDCurve* AlignedTo(const CPDCurve& base) const;

    // Texts.
    void SetName(const char* name);
    const char* GetName() const { return m_name.c_str(); }
    void SetCode(const char* code);
    const char* GetCode() const { return m_code.c_str(); }
    void SetDescription(const char* description);
    const char* GetDescription() const { return m_description.c_str(); }
    void AppendToDescription(const char* text);
    void GetShortDescription(char* out, int size) const;

    // Presentation; `related` passes the setting down the chain of related curves.
    void SetColour(uint32_t colour, bool related);
    uint32_t GetColour() const { return m_colour; }
    void SetStyle(int style, bool related);
    int GetStyle() const { return m_style; }
    void SetCurveType(PDCurveType type) { m_type = type; }
    PDCurveType GetCurveType() const { return m_type; }
    void SetHiddenStatus(int hidden) { m_hidden = hidden != 0; }
    bool Hidden() const { return m_hidden; }
    bool AllCurvesSameColour() const;

    // The chain of related curves (a signal line, the bands); each owns the next.
    CPDCurve* GetRelatedCurve() const { return m_related; }
    void AddRelatedCurve(CPDCurve* curve);
    int NumberOfRelatedCurves() const;
    CPDCurve* GetTopRelatedCurve();

    CPDCurve* CopyCurve() const;
    // Same definition: type, code and recipe for an indicator, else type, code,
    // name and points. Colour and style do not count.
    bool operator==(const CPDCurve& other) const;
    bool operator!=(const CPDCurve& other) const { return !(*this == other); }

    const PDCurveRecipe& Recipe() const { return m_recipe; }
    const double* GetCurveDefinitionParameters(int* count = nullptr) const;
    bool GetElementInformation(int column, int box, char* out, int size) const;
    // The same indicator computed from `base`, in this curve's colours and style;
    // null when this curve is no indicator or `base` cannot give it.
    CPDCurve* ReCreateCurveFromBaseCurve(const CPDCurve* base) const;

    // Market-breadth curves (the two families of CMarketBreadth) on a chart: made
    // again from the loaded database's last finished run, in this curve's colour,
    // style and visibility; null for another curve or when no run has finished.
    bool IsAdvanceDeclineBasedMarketCurve() const;
    bool IsHiLowsBasedMarketCurve() const;
    CPDCurve* ReCreateAdvanceDeclineBasedMarketCurve() const;
    CPDCurve* ReCreateHiLowsBasedMarketCurve() const;
    // The all-database average on a chart, made again in the same way from the
    // loaded database (computed at once, not by a calculation run); null for
    // another curve or without a database.
    bool IsAllDatabaseAverageCurve() const { return m_type == PDCT_ALL_DATABASE_AVERAGE; }
    CPDCurve* ReCreateAllDatabaseAverageCurve() const;
    // A security's volume on a chart, read again from the loaded database in the
    // same way; null for another curve, or when the database no longer holds it.
    CPDCurve* ReCreateVolumeCurve() const;
    // Gives a curve made again (read again from the database, say) this
    // curve's colour, style and visibility; passes null on.
    CPDCurve* InThisCurvesLook(CPDCurve* fresh) const;

    bool IsRebased() const { return m_rebaseFactor != 0.0; }
    double RebaseFactor() const { return m_rebaseFactor; }
    bool ReBase(const CPDCurve* main);

    // Files. ReadCSV and CreateCSV return 0 on success.
    static constexpr int kCsvKeepAsWritten = 512; // no sorting or merging of dates
    int ReadCSV(const char* path, int flags);
    int ParseCSV(const char* text, size_t length, int flags);
    int CreateCSV(const char* path) const;
    long WriteToFileFp(FILE* fp) const; // bytes written, 0 on failure
    long ReadFromFileFp(FILE* fp); // bytes read, 0 on failure (curve unchanged)

    // Indicators. Date limits are weekday numbers (0: none); each returns a new
    // curve that the caller owns, or null for bad parameters or too few points.
    CPDCurve* MovingAverage(int period, int centred, int startDate = 0, int endDate = 0) const;
    CPDCurve* LinWtdMovingAverage(int period, int centred, int startDate = 0, int endDate = 0) const;
    CPDCurve* ExpWtdMovingAverage(
        int period, int centred, int startDate = 0, int endDate = 0, bool wilder = false) const;
    // avgType 0 simple, 1 linearly weighted, 2 exponentially weighted.
    CPDCurve* GetMovingAverageCurve(
        int avgType, int period, int centred, int startDate = 0, int endDate = 0) const;
    CPDCurve* PointAndFigure(double boxSize, int reversal, int startDate = 0, int endDate = 0) const;
    double PointAndFigureBoxSizeToGiveColumns(int reversal, int columns) const;
    CPDCurve* PointAndFigureMovingAverage(
        int period, int centred, int avgType, int startDate = 0, int endDate = 0) const;
    CPDCurve* BollingerBands(int avgType, int period, double deviations, int bandsOnly, bool sampleDeviation,
        int startDate = 0, int endDate = 0) const;
    CPDCurve* PriceEnvelopeBands(int avgType, int period, double percent, int bandsOnly, bool absoluteOffset,
        int startDate = 0, int endDate = 0) const;
    CPDCurve* LeastSquaresCurve() const;
    CPDCurve* LeastSquaresCurve(const CDate& start, const CDate& end) const;
    CPDCurve* LeastSquaresCurveInt(int startDate, int endDate) const;
    CPDCurve* RSICurve(int period, int startDate = 0, int endDate = 0) const;
    CPDCurve* MomentumCurve(int period, int startDate = 0, int endDate = 0) const;
    CPDCurve* MeiselsCurve(int period, int startDate = 0, int endDate = 0) const;
    CPDCurve* ROCCurve(int period, int startDate = 0, int endDate = 0, bool ratio = false) const;
    CPDCurve* WilliamsPercentR(int period, int startDate = 0, int endDate = 0) const;
    CPDCurve* Volatility(int period, int startDate = 0, int endDate = 0) const;
    CPDCurve* StdDeviation(int period, int startDate = 0, int endDate = 0) const;
    // averaging is PDCT_MOVING_AVERAGE, PDCT_LINWTD_MOVING_AVERAGE or PDCT_EXPWTD_MOVING_AVERAGE.
    CPDCurve* OBOSCurve(int period, PDCurveType averaging, int startDate = 0, int endDate = 0) const;
    CPDCurve* CoppockCurve(int startDate = 0, int endDate = 0) const;
    CPDCurve* Ticks(int startDate = 0, int endDate = 0) const;
    CPDCurve* MACD(int fastPeriod, int slowPeriod, int signalPeriod, uint32_t macdColour,
        uint32_t signalColour, int startDate = 0, int endDate = 0) const;
    CPDCurve* StochasticCurve(int kPeriod, int dPeriod, int slow, PDCurveType averaging, uint32_t kColour,
        uint32_t dColour, int startDate = 0, int endDate = 0) const;
    CPDCurve* PriceRelativeCurve(const CPDCurve* other, bool rebaseTo100, int averageDays) const;
    CPDCurve* GapCurve(int period1, int period2) const;
    CPDCurve* Trix(int period, int signalPeriod, int startDate = 0, int endDate = 0) const;
    bool CreateGoldenCrossBuysCurve(const CPDElement* crosses, int count);
    bool CreateGoldenCrossSellsCurve(const CPDElement* crosses, int count);

private:
    friend class PDCurveBuilder;

    void CopyFrom(const CPDCurve& other);
    bool CreateCrossesCurve(const CPDElement* crosses, int count, PDCurveType type, const char* description);
    CPDCurve* Rebuild(const PDCurveRecipe& recipe, const CPDCurve& base) const;
    CPDCurve* ReCreateMarketCurve(bool highsLows) const;
    // Reads one block into `c`; related curves follow up to `depth` deep.
    static long ReadBlockInto(FILE* fp, CPDCurve* c, int depth);

    PDDateArray m_dates;
    PDValueArray m_values;
    std::string m_name;
    std::string m_code;
    std::string m_description;
    std::string m_shortDescription;
    PDCurveRecipe m_recipe;
    PDCurveType m_type = PDCT_UNDEFINED;
    uint32_t m_colour = 0;
    int m_style = 0;
    bool m_hidden = false;
    double m_rebaseFactor = 0.0;
    long m_latestDataTime = 0;
    int m_preallocated = 0; // the count of the last PreAllocate
    CPDCurve* m_related = nullptr; // owned
    CPDCurve* m_head = nullptr; // the curve this one is related to
};

CPDCurve* NewPDCurve(int capacity, uint32_t colour, PDCurveType type);
CPDCurve* AllocateCPDCurve();
// A straight two-point curve the user drew.
CPDCurve* AllocateCPDCurveLine(
    uint32_t colour, int style, int date1, double value1, int date2, double value2);

// Where the segments (x1,y1)-(x2,y2) and (x3,y3)-(x4,y4) meet: 0 parallel or
// degenerate; else the crossing of the two lines in (*x, *y) and 1 when it lies on
// neither segment, 2 on the first only, 3 on the second only, 4 on both.
int IntersectLines2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
    double* x, double* y);
