#pragma once
// "Miscellaneous": the three chart fonts (through the font dialog), curve
// tips, the key, how chart windows open, the silenced notes, the currency
// symbol, the securities-list filter and the displayed date order.

#include "app/pref_misc_rules.h"
#include "app/preferences_page.h"

class wxCheckBox;
class wxFont;
class wxTextCtrl;

class CPrefFontsPropertyPage : public CPreferencesPage {
public:
    enum {
        kAxesFontId = 1031,
        kTitleFontId = 1113,
        kKeyFontId = 1114,
        kEnableMessagesId = 1361,
        kCurrencyId = 1404,
        kMaximizedId = 1236,
        kFixedPositionId = 1237,
        kPreviewId = 1162,
    };

    CPrefFontsPropertyPage(CPreferencesSheet& sheet, wxWindow* parent);

    void TransferFromControls() override;
    wxCheckBox* FixedPosition() const { return m_fixedPosition; }

    // The stored font as a wx font, and a chosen one stored, as the font dialog uses them.
    static wxFont ToWxFont(const StoredFont& font);
    static StoredFont FromWxFont(const wxFont& font);

private:
    void ChooseFont(ChartFontKind kind);

    wxCheckBox* m_fixedPosition = nullptr;
    wxTextCtrl* m_currency = nullptr;
};
