#include "portfolio/password_entry.h"

namespace {

// The capital of a code page 1252 letter; anything else comes back as it is.
unsigned char Capital(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 'a' + 'A');
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) // a-grave .. thorn, not the division sign
        return static_cast<unsigned char>(c - 0x20);
    switch (c) {
    case 0x9A: // s-caron
    case 0x9C: // oe
    case 0x9E: // z-caron
        return static_cast<unsigned char>(c - 0x10);
    case 0xFF: // y-diaeresis
        return 0x9F;
    default:
        return c;
    }
}

} // namespace

std::string CPasswordEntry::UpperCase(const std::string& text)
{
    std::string upper = text;
    for (char& c : upper)
        c = static_cast<char>(Capital(static_cast<unsigned char>(c)));
    return upper;
}

void CPasswordEntry::Accept(const std::string& typed, bool checked)
{
    m_password = UpperCase(typed.substr(0, kMaxLength));
    m_checked = ShowsCheckBox() && checked;
}
