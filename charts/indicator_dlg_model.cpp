/*
 * Keeps the state of a parameter dialog apart from its window: the edited values, the security and
 * the index of what the previews drew. Preview passes the effective values to the callback and
 * remembers the last call that succeeded; Accept checks the periods, previews once more and
 * decides whether the dialog may close. The free functions build the lists offered for a field,
 * thin out long ones and find the entry nearest to a value.
 */
#include "charts/indicator_dlg_model.h"

#include <cmath>
#include <utility>

IndicatorDlgModel::IndicatorDlgModel(
    IndicatorDlgLayout layout, const IndicatorValues& values, IndicatorDlgCallback callback)
    : m_layout(std::move(layout))
    , m_values(values)
    , m_callback(std::move(callback))
{
}

IndicatorValues IndicatorDlgModel::EffectiveValues() const
{
    // Works on a copy, so the period typed by the user is still there when the average is switched
    // on again.
    IndicatorValues values = m_values;
    if (m_layout.averageSwitch >= 0 && values[m_layout.averageSwitch] == 0)
        values[m_layout.averagedPeriod] = 0;
    return values;
}

void IndicatorDlgModel::SetSecurity(const std::string& code, const std::string& name)
{
    m_code = code;
    m_name = name;
}

void IndicatorDlgModel::Preview()
{
    if (!m_callback || !Ready())
        return;
    const IndicatorValues values = EffectiveValues();
    // A separate chart is exempt: asking for it twice with the same values calls the callback
    // twice.
    if (m_layout.onlyOnChange && !m_separate && values == m_lastCalled && m_code == m_lastCode)
        return;
    const int result = m_callback(values, m_separate, m_code, &m_paneIndex);
    // A refused call is made again by the next Preview, even unchanged.
    if (m_layout.okNeedsResult && result < 0)
        return;
    m_lastCalled = values;
    m_lastCode = m_code;
}

// Returns the position among the fields, not the value slot. Only the ends of the list count, so 4
// passes in a list of 3, 5, 7.
int IndicatorDlgModel::FirstPeriodOutsideList() const
{
    for (std::size_t i = 0; i < m_layout.fields.size(); ++i) {
        const IndicatorDlgField& field = m_layout.fields[i];
        if (field.kind != IndicatorDlgField::Period || field.list.empty())
            continue;
        if (m_layout.averageSwitch >= 0 && field.valueIndex == m_layout.averagedPeriod
            && m_values[m_layout.averageSwitch] == 0)
            continue;
        const double value = m_values[field.valueIndex];
        if (value < field.list.front() || value > field.list.back())
            return static_cast<int>(i);
    }
    return -1;
}

bool IndicatorDlgModel::Accept()
{
    if (FirstPeriodOutsideList() >= 0 || !Ready())
        return false;
    Preview();
    // The last Preview may have skipped an unchanged call, so the index is tested rather than that
    // call's result.
    return !m_layout.okNeedsResult || m_paneIndex >= 0;
}

std::vector<double> PeriodList(int first, int last, bool oddOnly)
{
    std::vector<double> list;
    for (int period = first; period <= last; ++period)
        if (!oddOnly || period % 2 == 1)
            list.push_back(period);
    return list;
}

// Multiplying avoids adding up rounding errors. The limit itself is left out: step 0.25 and limit
// 5 end at 4.75, and the tolerance stops a value rounded just below 5 from slipping in.
std::vector<double> RealList(double step, double limit)
{
    std::vector<double> list;
    for (int i = 1; i * step < limit - 1e-9; ++i)
        list.push_back(i * step);
    return list;
}

std::vector<double> ShownListEntries(const std::vector<double>& list)
{
    if (list.size() <= kMaxShownListEntries)
        return list;
    // Beyond the dense part, multiples of spacing × 2, 5, 10, 20, 50, ...: the
    // smallest that leaves room for them and the last entry.
    const double spacing = list[1] - list[0];
    const std::size_t room = kMaxShownListEntries - kDenseListEntries - 1;
    const std::size_t rest = list.size() - kDenseListEntries;
    double every = spacing;
    for (int i = 0; rest * spacing / every > room; ++i)
        every *= i % 3 == 1 ? 2.5 : 2.0;
    std::vector<double> shown(list.begin(), list.begin() + kDenseListEntries);
    // Stops before the last entry, which is added afterwards in any case and would otherwise
    // appear twice.
    for (std::size_t i = kDenseListEntries; i + 1 < list.size(); ++i) {
        const double multiple = list[i] / every;
        // The tolerance is needed because entries such as multiples of 0.01 are not exact in
        // binary.
        if (std::fabs(multiple - std::round(multiple)) < 1e-6)
            shown.push_back(list[i]);
    }
    shown.push_back(list.back());
    return shown;
}

// An empty list gives -1, and a tie goes to the earlier entry: 3 in a list of 2 and 4 gives index
// 0.
int NearestEntry(const std::vector<double>& list, double value)
{
    int best = -1;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (best < 0 || std::fabs(list[i] - value) < std::fabs(list[best] - value) - 1e-9)
            best = static_cast<int>(i);
    return best;
}

int ListLimit(int points, int withoutChart)
{
    return points > 0 ? points - 1 : withoutChart;
}
