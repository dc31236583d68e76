#include "shell/numeric_edit_rules.h"

#include <cmath>

#include "shell/numeric_text.h"

std::optional<std::string> CNumericEditRules::StepByWheel(std::string_view text, bool up)
{
    const std::optional<double> read = ParseNumericText(text);
    if (!read)
        return std::nullopt;
    double value = *read;
    // The size of the fraction: -12.25 steps by 0.25 as 12.25 does, so the
    // wheel moves a negative value the same way as a positive one.
    const double fraction = std::fabs(value - std::trunc(value));
    if (fraction != 0 && m_step == 0)
        m_step = fraction;
    const double step = m_step != 0 ? m_step : 1.0;
    if (up) {
        value += step;
    } else {
        value -= step;
        if (m_positiveOnly && value < 0)
            value = 0;
    }
    return FormatNumericText(value, text.find('.') != std::string_view::npos);
}

bool CNumericEditRules::IsCharAllowed(int ch, std::string_view text, long selectionEnd) const
{
    if (ch >= '0' && ch <= '9')
        return true;
    if ((ch >= 0 && ch < ' ') || ch == 127)
        return true;
    if (ch == '.')
        return !m_integerOnly;
    if (ch == '-')
        return !m_integerOnly && !m_positiveOnly && text.find('-') == std::string_view::npos
            && selectionEnd == 0;
    return false;
}
