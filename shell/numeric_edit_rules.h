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

    // Whether a typed character goes into the box. text is the box's text and
    // selectionEnd where its selection (or caret) ends. Control characters
    // (backspace, Enter, the clipboard keys) always pass. A minus sign goes only
    // first and once.
    bool IsCharAllowed(int ch, std::string_view text, long selectionEnd) const;

private:
    double m_step = 0;
    bool m_integerOnly = false;
    bool m_positiveOnly = false;
};
