/*
 * Holds a dated series of values as two parallel arrays, with its name, its look and the recipe it
 * was computed from. AddPoint only appends, so points added out of order need SortInDateOrder
 * before the date searches, the range statistics, AlignedTo or ReBase are used, as these rely on
 * ascending dates. Further curves hang on a curve as a chain through m_related, which owns them,
 * while m_head points back to the curve before. Each constructor enters the curve in a locked set
 * of live addresses and the destructor removes it, which is what IsLiveCurve consults.
 */
#include "pricedata/cpdcurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <malloc.h>
#include <mutex>
#include <numeric>
#include <unordered_set>

#include "pricedata/day_value.h"

namespace {

// Every live curve, so that a curve address handed around as text can be checked
// before it is used (a freed or made-up address is refused, not read).
std::mutex& LiveMutex()
{
    // A local static is built at its first use, so even a curve created during the program's
    // static initialisation finds it ready.
    static std::mutex m;
    return m;
}
std::unordered_set<const void*>& LiveCurves()
{
    static std::unordered_set<const void*> s;
    return s;
}
// Curves are large and short-lived: a chart recomputes its indicators on every
// change of range or data. Freed memory is kept in the process for the next
// curve instead of going back to the system, which would make every new curve
// fault in fresh pages (several times the cost of computing it).
bool KeepFreedMemoryForCurves()
{
    // Blocks below 32 MiB now come from the heap instead of their own mappings, and up to 256 MiB
    // of free memory at its top is kept. Both settings apply to the whole process.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return true;
}

void Register(const CPDCurve* c)
{
    // The initialiser of a local static runs once, so the allocator is set up with the first curve
    // only, even when several threads create curves.
    static const bool kept = KeepFreedMemoryForCurves();
    (void)kept;
    std::lock_guard<std::mutex> lock(LiveMutex());
    LiveCurves().insert(c);
}
void Unregister(const CPDCurve* c)
{
    std::lock_guard<std::mutex> lock(LiveMutex());
    LiveCurves().erase(c);
}

} // namespace

bool PDCurveRecipe::SameDefinition(const PDCurveRecipe& other) const
{
    // The counts are compared before the parameters, so that equal reads no further than both
    // hold. The description suffix does not count as part of the definition.
    if (member != other.member || paramCount != other.paramCount || startDate != other.startDate
        || endDate != other.endDate)
        return false;
    return std::equal(params, params + paramCount, other.params);
}

CPDCurve::CPDCurve()
{
    Register(this);
}

CPDCurve::CPDCurve(PDCurveType type, int capacity)
    : m_type(type)
{
    Register(this);
    PreAllocate(capacity);
}

CPDCurve::CPDCurve(const CPDCurve& other)
{
    Register(this);
    CopyFrom(other);
}

CPDCurve& CPDCurve::operator=(const CPDCurve& other)
{
    // Without this test a self-assignment would delete the curve's own related chain in CopyFrom
    // before copying it.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CPDCurve::~CPDCurve()
{
    // The related curve's destructor deletes the next one in turn, so the whole chain after this
    // curve goes with it.
    delete m_related;
    Unregister(this);
}

// Makes a deep copy: the copy constructor called for the related curve comes back here, link by
// link, so the two chains share nothing. m_head is not taken over, since the copy does not belong
// to the other curve's chain.
void CPDCurve::CopyFrom(const CPDCurve& other)
{
    m_dates = other.m_dates;
    m_values = other.m_values;
    m_name = other.m_name;
    m_code = other.m_code;
    m_description = other.m_description;
    m_shortDescription = other.m_shortDescription;
    m_recipe = other.m_recipe;
    m_type = other.m_type;
    m_colour = other.m_colour;
    m_style = other.m_style;
    m_hidden = other.m_hidden;
    m_rebaseFactor = other.m_rebaseFactor;
    m_latestDataTime = other.m_latestDataTime;
    delete m_related;
    m_related = nullptr;
    if (other.m_related)
        AddRelatedCurve(new CPDCurve(*other.m_related));
}

void CPDCurve::DeletePDCurve(CPDCurve* curve)
{
    delete curve;
}

bool CPDCurve::IsLiveCurve(const void* p)
{
    // The lock is released on return, so the answer holds only as long as nobody deletes the curve
    // afterwards.
    std::lock_guard<std::mutex> lock(LiveMutex());
    return p && LiveCurves().count(p) != 0;
}

void CPDCurve::PreAllocate(int count)
{
    if (count <= 0)
        return;
    // Only memory is reserved; the number of points does not change.
    m_preallocated = count;
    m_dates.reserve(static_cast<size_t>(count));
    m_values.reserve(static_cast<size_t>(count));
}

void CPDCurve::AllocatePoints(int count)
{
    DeletePoints();
    PreAllocate(count);
}

void CPDCurve::DeletePoints()
{
    m_dates.clear();
    m_values.clear();
}

int CPDCurve::AddPoint(int date, double value)
{
    // Returns 1 for a refused date and 0 for success. As dates are above 0, GetDateInt can return
    // 0 for an index out of range.
    if (date <= 0)
        return 1;
    m_dates.push_back(date);
    m_values.push_back(value);
    return 0;
}

void CPDCurve::SortInDateOrder()
{
    if (std::is_sorted(m_dates.begin(), m_dates.end()))
        return;
    // Sorts indexes rather than the arrays, so that each value follows its date. Dates 20, 10, 20
    // give the order 1, 0, 2; the stable sort keeps points of the same date in the order they were
    // added.
    std::vector<int> order(m_dates.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) { return m_dates[a] < m_dates[b]; });
    PDDateArray dates(order.size());
    PDValueArray values(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        dates[i] = m_dates[order[i]];
        values[i] = m_values[order[i]];
    }
    m_dates.swap(dates);
    m_values.swap(values);
}

bool CPDCurve::SetElement(int index, double value)
{
    if (index < 0 || index >= Size())
        return false;
    m_values[index] = value;
    return true;
}

int CPDCurve::GetDateInt(int index) const
{
    return index >= 0 && index < Size() ? m_dates[index] : 0;
}

double CPDCurve::GetY(int index) const
{
    // An index out of range gives the same 0.0 as a stored zero, so callers that must tell them
    // apart check the index first.
    return index >= 0 && index < Size() ? m_values[index] : 0.0;
}

int CPDCurve::GetIntDateIndex(int date) const
{
    // Finds the first point not before the date, which is a hit only when the dates are equal. Of
    // several points with one date the first is returned.
    auto it = std::lower_bound(m_dates.begin(), m_dates.end(), date);
    if (it == m_dates.end() || *it != date)
        return -1;
    return static_cast<int>(it - m_dates.begin());
}

int CPDCurve::NearIndexFromIntDate(int date) const
{
    if (m_dates.empty())
        return -1;
    auto it = std::lower_bound(m_dates.begin(), m_dates.end(), date);
    if (it == m_dates.end())
        return Size() - 1;
    int i = static_cast<int>(it - m_dates.begin());
    // With dates 100 and 110, 104 picks the first (4 against 6), while 105 is a tie and stays with
    // the later one. Dates outside the curve give its first or last point.
    if (i > 0 && date - m_dates[i - 1] < m_dates[i] - date)
        --i;
    return i;
}

int CPDCurve::StartDateInt() const
{
    return m_dates.empty() ? 0 : m_dates.front();
}
int CPDCurve::EndDateInt() const
{
    return m_dates.empty() ? 0 : m_dates.back();
}

int CPDCurve::GetXRange() const
{
    // Both ends count: dates 100 to 110 make 11.
    return m_dates.empty() ? 0 : m_dates.back() - m_dates.front() + 1;
}

namespace {

// The index range [first, last) of the points dated within [from, to].
struct IndexSpan {
    int first;
    int last;
};

IndexSpan SpanOf(const PDDateArray& dates, int from, int to)
{
    // For dates 10, 20, 20, 30 and the range 20 to 25 this gives [1, 3), both points dated 20.
    auto lo = std::lower_bound(dates.begin(), dates.end(), from);
    auto hi = std::upper_bound(dates.begin(), dates.end(), to);
    // A range given backwards would put the end before the start; it is turned into an empty one,
    // which the callers test for.
    if (hi < lo)
        hi = lo;
    return { static_cast<int>(lo - dates.begin()), static_cast<int>(hi - dates.begin()) };
}

} // namespace

double CPDCurve::MinPrice() const
{
    return m_values.empty() ? 0.0 : *std::min_element(m_values.begin(), m_values.end());
}

double CPDCurve::MaxPrice() const
{
    return m_values.empty() ? 0.0 : *std::max_element(m_values.begin(), m_values.end());
}

double CPDCurve::FindMinPrice(int fromDate, int toDate) const
{
    IndexSpan s = SpanOf(m_dates, fromDate, toDate);
    // 0.0 stands for no points in the range; FindPriceRange reports that case separately.
    if (s.first == s.last)
        return 0.0;
    return *std::min_element(m_values.begin() + s.first, m_values.begin() + s.last);
}

double CPDCurve::FindMaxPrice(int fromDate, int toDate) const
{
    IndexSpan s = SpanOf(m_dates, fromDate, toDate);
    if (s.first == s.last)
        return 0.0;
    return *std::max_element(m_values.begin() + s.first, m_values.begin() + s.last);
}

bool CPDCurve::FindPriceRange(int fromDate, int toDate, double* min, double* max, bool skipZeros) const
{
    IndexSpan s = SpanOf(m_dates, fromDate, toDate);
    bool found = false;
    double lo = 0.0, hi = 0.0;
    for (int i = s.first; i < s.last; ++i) {
        const double v = m_values[i];
        if (skipZeros && !HasDayValue(v))
            continue;
        // The first accepted value starts both limits; starting from the 0.0 above would hold the
        // minimum of positive prices at zero. Without an accepted value the caller's min and max
        // are not written.
        lo = found ? std::min(lo, v) : v;
        hi = found ? std::max(hi, v) : v;
        found = true;
    }
    if (found) {
        *min = lo;
        *max = hi;
    }
    return found;
}

double CPDCurve::AveragePrice(int fromDate, int toDate) const
{
    IndexSpan s = SpanOf(m_dates, fromDate, toDate);
    if (s.first == s.last)
        return 0.0;
    double sum = std::accumulate(m_values.begin() + s.first, m_values.begin() + s.last, 0.0);
    // The mean is taken over the points present, so days without a point carry no weight.
    return sum / (s.last - s.first);
}

double CPDCurve::StandardDeviation(int fromDate, int toDate) const
{
    IndexSpan s = SpanOf(m_dates, fromDate, toDate);
    if (s.first == s.last)
        return 0.0;
    double mean = AveragePrice(fromDate, toDate);
    double sq = 0.0;
    for (int i = s.first; i < s.last; ++i)
        sq += (m_values[i] - mean) * (m_values[i] - mean);
    // Divides by the number of points, not by one less: the values 1 and 3 have mean 2 and
    // deviation 1, and a single point gives 0.
    return std::sqrt(sq / (s.last - s.first));
}

bool CPDCurve::CurveSectionHiLo(
    int i0, int i1, double* low, double* high, int* lowIndex, int* highIndex) const
{
    // The indexes may come in either order and reach beyond the curve. The section includes both
    // ends after clamping; an empty curve ends up with i1 at -1 and returns false.
    if (i0 > i1)
        std::swap(i0, i1);
    i0 = std::max(i0, 0);
    i1 = std::min(i1, Size() - 1);
    if (i0 > i1)
        return false;
    int lo = i0, hi = i0;
    for (int i = i0 + 1; i <= i1; ++i) {
        // The strict comparisons keep the earliest index when the extreme value occurs more than
        // once.
        if (m_values[i] < m_values[lo])
            lo = i;
        if (m_values[i] > m_values[hi])
            hi = i;
    }
    *low = m_values[lo];
    *high = m_values[hi];
    *lowIndex = lo;
    *highIndex = hi;
    return true;
}

bool CPDCurve::CurveSectionLargestSingleDayChanges(
    int i0, int i1, double* fall, double* rise, int* fallIndex, int* riseIndex) const
{
    if (i0 > i1)
        std::swap(i0, i1);
    i0 = std::max(i0, 0);
    i1 = std::min(i1, Size() - 1);
    if (i0 >= i1)
        return false;
    *fall = 0.0;
    *rise = 0.0;
    *fallIndex = -1;
    *riseIndex = -1;
    // Each change belongs to the later of two neighbouring points. Values 10, 12, 9 give a rise of
    // 2 at index 1 and a fall of -3 at index 2, counted from the section's start at 0. A section
    // that never falls keeps 0 and index -1, and likewise for rises.
    for (int i = i0 + 1; i <= i1; ++i) {
        double change = m_values[i] - m_values[i - 1];
        if (change < *fall) {
            *fall = change;
            *fallIndex = i;
        }
        if (change > *rise) {
            *rise = change;
            *riseIndex = i;
        }
    }
    return true;
}

bool CPDCurve::HasNegativeY() const
{
    return std::any_of(m_values.begin(), m_values.end(), [](double v) { return v < 0.0; });
}

bool CPDCurve::HasZeroY() const
{
    return std::any_of(m_values.begin(), m_values.end(), [](double v) { return v == 0.0; });
}

void CPDCurve::ScalePriceValues(double factor)
{
    for (double& v : m_values)
        v *= factor;
}

// Returns a new curve, owned by the caller, with exactly the dates of base. With base dates 1, 2,
// 3 and own points 1:5, 3:7, 4:9 the values become 5, 0, 7: a date missing here gets 0.0, and a
// point at a date missing in base is dropped.
CPDCurve* CPDCurve::AlignedTo(const CPDCurve& base) const
{
    auto* out = new CPDCurve(m_type, base.Size());
    out->m_name = m_name;
    out->m_code = m_code;
    out->m_dates = base.m_dates;
    out->m_values.assign(base.m_dates.size(), 0.0);
    size_t j = 0;
    for (size_t i = 0; i < base.m_dates.size(); ++i) {
        // j only moves forward, so both curves are walked once; this needs both in date order.
        while (j < m_dates.size() && m_dates[j] < base.m_dates[i])
            ++j;
        if (j < m_dates.size() && m_dates[j] == base.m_dates[i])
            out->m_values[i] = m_values[j];
    }
    return out;
}

void CPDCurve::SetName(const char* name)
{
    m_name = name ? name : "";
}

void CPDCurve::SetCode(const char* code)
{
    m_code = code ? code : "";
    if (m_code.size() > static_cast<size_t>(MaximumCodeLength()))
        m_code.resize(MaximumCodeLength());
}

void CPDCurve::SetDescription(const char* description)
{
    m_description = description ? description : "";
    // An old short text would no longer fit; once it is cleared, GetShortDescription falls back to
    // the new description.
    m_shortDescription.clear();
}

void CPDCurve::AppendToDescription(const char* text)
{
    if (!text)
        return;
    m_description += text;
    // The addition is also kept in the recipe, so that ReCreateCurveFromBaseCurve can put it on
    // the rebuilt curve.
    m_recipe.descriptionSuffix += text;
}

void CPDCurve::GetShortDescription(char* out, int size) const
{
    if (!out || size <= 0)
        return;
    const std::string& text = m_shortDescription.empty() ? m_description : m_shortDescription;
    // One byte is kept for the terminator: "Average" in a buffer of 5 becomes "Aver".
    size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

void CPDCurve::SetColour(uint32_t colour, bool related)
{
    // Without related the loop ends after this curve. With it the colour goes down the chain, but
    // not to curves before this one.
    for (CPDCurve* c = this; c; c = related ? c->m_related : nullptr)
        c->m_colour = colour;
}

void CPDCurve::SetStyle(int style, bool related)
{
    for (CPDCurve* c = this; c; c = related ? c->m_related : nullptr)
        c->m_style = style;
}

bool CPDCurve::AllCurvesSameColour() const
{
    for (const CPDCurve* c = m_related; c; c = c->m_related)
        if (c->m_colour != m_colour)
            return false;
    return true;
}

// Takes ownership of the curve and hangs it at the end of the chain, together with any chain it
// brings. It must be allocated with new and not belong to a chain already. m_head gets the
// previous curve, not the top, which is why GetTopRelatedCurve has to walk.
void CPDCurve::AddRelatedCurve(CPDCurve* curve)
{
    if (!curve)
        return;
    CPDCurve* tail = this;
    while (tail->m_related)
        tail = tail->m_related;
    tail->m_related = curve;
    curve->m_head = tail;
}

int CPDCurve::NumberOfRelatedCurves() const
{
    int n = 0;
    for (const CPDCurve* c = m_related; c; c = c->m_related)
        ++n;
    return n;
}

CPDCurve* CPDCurve::GetTopRelatedCurve()
{
    CPDCurve* top = this;
    while (top->m_head)
        top = top->m_head;
    return top;
}

CPDCurve* CPDCurve::CopyCurve() const
{
    return new CPDCurve(*this);
}

bool CPDCurve::operator==(const CPDCurve& other) const
{
    if (m_type != other.m_type || m_code != other.m_code)
        return false;
    // Once either curve has a recipe, the recipes decide and the points are not compared, so the
    // same indicator over changed data still counts as equal.
    if (m_recipe.member != PDCT_UNDEFINED || other.m_recipe.member != PDCT_UNDEFINED)
        return m_recipe.SameDefinition(other.m_recipe);
    return m_name == other.m_name && m_dates == other.m_dates && m_values == other.m_values;
}

const double* CPDCurve::GetCurveDefinitionParameters(int* count) const
{
    if (count)
        *count = m_recipe.paramCount;
    // The pointer leads into this curve's recipe and is valid only while the curve exists.
    return m_recipe.paramCount > 0 ? m_recipe.params : nullptr;
}

CPDCurve* CPDCurve::ReCreateCurveFromBaseCurve(const CPDCurve* base) const
{
    if (!base || m_recipe.member == PDCT_UNDEFINED)
        return nullptr;
    CPDCurve* fresh = Rebuild(m_recipe, *base);
    if (!fresh)
        return nullptr;
    // Keep what the user chose for the old curve: colours, styles, visibility, type.
    fresh->m_type = m_type;
    fresh->m_hidden = m_hidden;
    // This also enters the suffix in the new curve's recipe, so it survives the next re-creation.
    fresh->AppendToDescription(m_recipe.descriptionSuffix.c_str());
    const CPDCurve* from = this;
    // Walks both chains in step and stops at the shorter one, as the rebuilt curve may have a
    // different number of related curves.
    for (CPDCurve* to = fresh; to && from; to = to->m_related, from = from->m_related) {
        to->m_colour = from->m_colour;
        to->m_style = from->m_style;
    }
    return fresh;
}

bool CPDCurve::ReBase(const CPDCurve* main)
{
    if (!main || main->Size() == 0 || Size() == 0)
        return false;
    // The first date both curves share decides the factor.
    size_t i = 0, j = 0;
    while (i < m_dates.size() && j < main->m_dates.size()) {
        if (m_dates[i] < main->m_dates[j]) {
            ++i;
        } else if (main->m_dates[j] < m_dates[i]) {
            ++j;
        } else if (m_values[i] != 0.0) {
            // With 50 here and 100 in main the factor is 2. A zero or non-finite factor ends the
            // attempt with the values unchanged.
            double factor = main->m_values[j] / m_values[i];
            if (factor == 0.0 || !std::isfinite(factor))
                return false;
            ScalePriceValues(factor);
            // Holds the factor of the latest call, not the product of several.
            m_rebaseFactor = factor;
            return true;
        } else {
            ++i;
            ++j;
        }
    }
    return false;
}

CPDCurve* NewPDCurve(int capacity, uint32_t colour, PDCurveType type)
{
    auto* c = new CPDCurve(type, capacity);
    c->SetColour(colour, false);
    return c;
}

CPDCurve* AllocateCPDCurve()
{
    return new CPDCurve();
}

CPDCurve* AllocateCPDCurveLine(uint32_t colour, int style, int date1, double value1, int date2, double value2)
{
    auto* c = new CPDCurve(PDCT_DRAWN_LINE, 2);
    // The end points may be drawn from right to left; they are swapped with their values to keep
    // the dates ascending.
    if (date2 < date1) {
        std::swap(date1, date2);
        std::swap(value1, value2);
    }
    // A date of 0 or below is refused by AddPoint, and the caller then gets null instead of half a
    // line.
    if (c->AddPoint(date1, value1) != 0 || c->AddPoint(date2, value2) != 0) {
        delete c;
        return nullptr;
    }
    c->SetColour(colour, false);
    c->SetStyle(style, false);
    c->SetName("User Drawn Line");
    return c;
}

// Crosses the two lines without regard to their ends and returns where the point lies: 4 on both
// segments, 2 on the first only, 3 on the second only, 1 on neither. Parallel lines, including
// identical ones, give 0 and leave x and y unwritten.
int IntersectLines2D(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
    double* x, double* y)
{
    double d = (x2 - x1) * (y4 - y3) - (y2 - y1) * (x4 - x3);
    if (d == 0.0)
        return 0;
    // t and u are the positions along the first and second segment, 0 at the start and 1 at the
    // end. For (0,0)-(2,2) and (0,2)-(2,0) d is -8 and both are 0.5, so the point is (1,1) and the
    // result 4.
    double t = ((x3 - x1) * (y4 - y3) - (y3 - y1) * (x4 - x3)) / d;
    double u = ((x3 - x1) * (y2 - y1) - (y3 - y1) * (x2 - x1)) / d;
    *x = x1 + t * (x2 - x1);
    *y = y1 + t * (y2 - y1);
    bool onFirst = t >= 0.0 && t <= 1.0;
    bool onSecond = u >= 0.0 && u <= 1.0;
    if (onFirst && onSecond)
        return 4;
    if (onFirst)
        return 2;
    if (onSecond)
        return 3;
    return 1;
}
