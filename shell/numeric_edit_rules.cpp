/*
 * Judges a typed character by the text it would leave: IsCharAllowed builds that text and
 * IsNumberSoFar tests it. StepByWheel keeps its step in m_step across turns until ResetStep clears
 * it.
 */
#include "shell/numeric_edit_rules.h"

#include <algorithm>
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
    // The first fraction is kept because it changes as the value moves: 12.25 goes to 12.50, whose
    // own fraction would make the next step 0.50.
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

bool CNumericEditRules::IsNumberSoFar(std::string_view text) const
{
    bool first = true;
    bool point = false;
    for (char c : text) {
        if (c == ' ')
            continue;
        // A minus passes while nothing but blanks stands before it. A lone "-" or "." passes as
        // well, since a number may still follow.
        if (c == '-' && !(first && !m_integerOnly && !m_positiveOnly))
            return false;
        if (c == '.' && (point || m_integerOnly))
            return false;
        if (c != '-' && c != '.' && (c < '0' || c > '9'))
            return false;
        point = point || c == '.';
        first = false;
    }
    return true;
}

bool CNumericEditRules::IsCharAllowed(int ch, std::string_view text, long selectionStart, long selectionEnd) const
{
    if ((ch >= 0 && ch < ' ') || ch == 127)
        return true;
    if ((ch < '0' || ch > '9') && ch != '.' && ch != '-')
        return false;
    const auto at = [&text](long position) {
        return static_cast<std::size_t>(std::clamp<long>(position, 0, static_cast<long>(text.size())));
    };
    const std::size_t start = at(std::min(selectionStart, selectionEnd));
    const std::size_t end = at(std::max(selectionStart, selectionEnd));
    std::string after(text.substr(0, start));
    // Typing "." over the selected ".5" of "12.5" leaves "12.", which passes; typed at the end it
    // gives "12.5.", which does not.
    after += static_cast<char>(ch);
    after += text.substr(end);
    return IsNumberSoFar(after);
}

bool CNumericEditRules::Accepts(std::string_view text) const
{
    // Both tests are needed: "-" is a fair start but no number, and "1e5" parses but holds a
    // character the box refuses.
    return ParseNumericText(text).has_value() && IsNumberSoFar(text);
}
