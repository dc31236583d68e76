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

void IndicatorDlgModel::Preview()
{
    if (!m_callback)
        return;
    if (m_layout.onlyOnChange && !m_separate && m_values == m_lastCalled)
        return;
    m_callback(m_values, m_separate, &m_paneIndex);
    m_lastCalled = m_values;
}

int IndicatorDlgModel::FirstPeriodOutsideList() const
{
    for (std::size_t i = 0; i < m_layout.fields.size(); ++i) {
        const IndicatorDlgField& field = m_layout.fields[i];
        if (field.kind != IndicatorDlgField::Period || field.list.empty())
            continue;
        const double value = m_values[field.valueIndex];
        if (value < field.list.front() || value > field.list.back())
            return static_cast<int>(i);
    }
    return -1;
}

bool IndicatorDlgModel::Accept()
{
    if (FirstPeriodOutsideList() >= 0)
        return false;
    Preview();
    return true;
}

std::vector<double> PeriodList(int first, int last, bool oddOnly)
{
    std::vector<double> list;
    for (int period = first; period <= last; ++period)
        if (!oddOnly || period % 2 == 1)
            list.push_back(period);
    return list;
}

std::vector<double> RealList(double step, double limit)
{
    std::vector<double> list;
    for (int i = 1; i * step < limit - 1e-9; ++i)
        list.push_back(i * step);
    return list;
}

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
