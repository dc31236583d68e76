#pragma once
// What a numeric edit box does with the mouse wheel and typed characters,
// apart from the window: the box holds one of these and asks it.

#include <optional>
#include <string>
#include <string_view>

class CNumericEditRules {
public:
    void SetIntegerOnly(bool on) { m_integerOnly = on; }
    void SetPositiveOnly(bool on) { m_positiveOnly = on; }

    // The text after one wheel turn (up = away from the user), or nothing when
    // the text is not a number. A value with a fraction steps by that fraction's
    // size, kept until a key is pressed (12.25 goes 12.50, 12.75, ...); a whole
    // number steps by 1. A positive-only box stops at 0.
    std::optional<std::string> StepByWheel(std::string_view text, bool up);

    // A key went down: the next wheel turn takes its step from the value again.
    void ResetStep() { m_step = 0; }

    // Whether a typed character goes into the box, which holds text with the
    // selection from selectionStart to selectionEnd (both the caret when none):
    // only digits, one point (none in a whole-number box) and a minus sign
    // first where negatives are allowed, so that the text stays the start of a
    // number. Control characters (backspace, Enter, the clipboard keys) always pass.
    bool IsCharAllowed(int ch, std::string_view text, long selectionStart, long selectionEnd) const;

    // Whether the whole text is a number this box takes, as OK needs it: pasted
    // text passes no key filter.
    bool Accepts(std::string_view text) const;

private:
    // Digits, at most one point and a leading minus, as the box allows; blanks are passed over.
    bool IsNumberSoFar(std::string_view text) const;

    double m_step = 0;
    bool m_integerOnly = false;
    bool m_positiveOnly = false;
};
