#pragma once
// What the password question holds and gives back, apart from its window: the
// message, the optional check box, and after OK the typed password in capital
// letters, which makes portfolio passwords case-insensitive. Callers compare
// it with CPortfolio::GetPassword exactly.

#include <string>
#include <utility>

class CPasswordEntry {
public:
    // The longest password a portfolio file keeps: a longer one typed when
    // setting it would be cut and never match what is typed later.
    static constexpr size_t kMaxLength = 99;

    explicit CPasswordEntry(std::string message)
        : m_message(std::move(message))
    {
    }

    // Code page 1252 text with its small letters (accented ones too) made capitals.
    static std::string UpperCase(const std::string& text);

    void SetMessage(const std::string& message) { m_message = message; }
    const std::string& GetMessage() const { return m_message; }
    // No text: the check box is not shown.
    void SetCheckBoxText(const std::string& text) { m_checkBoxText = text; }
    const std::string& GetCheckBoxText() const { return m_checkBoxText; }
    bool ShowsCheckBox() const { return !m_checkBoxText.empty(); }

    // OK with the typed text (code page 1252) and the check box's tick; a
    // hidden check box counts as not ticked.
    void Accept(const std::string& typed, bool checked);
    const std::string& GetPassword() const { return m_password; }
    bool IsCheckBoxChecked() const { return m_checked; }

private:
    std::string m_message;
    std::string m_checkBoxText;
    std::string m_password;
    bool m_checked = false;
};
