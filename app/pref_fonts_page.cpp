/*
 * Gathers the chart fonts, display options, currency symbol and date order on one page. A font
 * goes from the store through ToWxFont into the font dialog, and the choice comes back through
 * FromWxFont and is written at once. The maximized and fixed-position options exclude each other,
 * which the constructor enforces both when the page opens and on a click. The currency symbol is
 * stored on focus loss or by TransferFromControls.
 */
#include "app/pref_fonts_page.h"

#include <cstdlib>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fontdlg.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/preferences_sheet.h"
#include "foundation/registry_helpers.h"
#include "foundation/ui/cp1252_text.h"
#include "pricedata/price_data_library.h"
#include "shell/settings_table.h"

namespace {

constexpr int kCurrencyLength = 4;
// Stands in for a stored height of 0, in pixels.
constexpr int kDefaultFontHeight = 14;

} // namespace

CPrefFontsPropertyPage::CPrefFontsPropertyPage(CPreferencesSheet& sheet, wxWindow* parent)
    : CPreferencesPage(sheet, parent)
{
    using P = CPreferencesDlg;
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);

    auto* fonts = new wxStaticBoxSizer(wxVERTICAL, this, "Fonts");
    const std::tuple<int, const char*, ChartFontKind> kFonts[] = {
        { kAxesFontId, "&Axes Text...", ChartFontKind::Axes },
        { kTitleFontId, "Title Text...", ChartFontKind::Title },
        { kKeyFontId, "Key Text...", ChartFontKind::Key },
    };
    for (const auto& [id, label, kind] : kFonts) {
        auto* button = new wxButton(fonts->GetStaticBox(), id, label);
        // The init capture makes a copy of the structured binding, which C++17 does not let a
        // lambda capture by its plain name.
        button->Bind(wxEVT_BUTTON, [this, kind = kind](wxCommandEvent&) { ChooseFont(kind); });
        fonts->Add(button, 0, wxEXPAND | wxALL, 3);
    }
    columns->Add(fonts, 0, wxALL, 4);

    auto* options = new wxBoxSizer(wxVERTICAL);
    AddSettingCheck(this, options, "Show cuve tips", P::kShowCurveTips);
    AddSettingCheck(this, options, "Show key", P::kShowKey);
    auto* maximized = AddSettingCheck(
        this, options, "Show views initially maximized", P::kShowViewsInitiallyMaximized, 1, kMaximizedId);
    m_fixedPosition = AddSettingCheck(this, options,
        "Display views initially in specified (view menu option) fixed position and dimensions",
        P::kDisplayViewsInFixedPosition, 1, kFixedPositionId);
    // One routine serves the opening state and later clicks. ApplyShowMaximized updates the store
    // and says whether the fixed-position box may be used; the box's tick is cleared separately,
    // as that function knows nothing of controls. m_fixedPosition must exist before the first
    // call.
    const auto showMaximized = [this](bool on) {
        m_fixedPosition->Enable(ApplyShowMaximized(thePreferences, on));
        if (on)
            m_fixedPosition->SetValue(false);
    };
    // This call also writes: a store with both options on loses the fixed-position one as soon as
    // the page is built.
    showMaximized(thePreferences.GetShowViewsInitiallyMaximized() != 0);
    maximized->Bind(wxEVT_CHECKBOX, [showMaximized](wxCommandEvent& event) { showMaximized(event.IsChecked()); });
    thePreferences.ReadListSharesOnlyWithDataOnLatestAvailableDataDate();
    AddSettingCheck(this, options, "Only list shares where the latest price data is available",
        P::kListSharesOnlyWithDataOnLatestAvailableDataDate);
    AddSettingCheck(this, options, "Comma separate large values", P::kFormatTotalValuesWithCommas, 3);
    columns->Add(options, 1, wxALL, 4);
    top->Add(columns, 0, wxEXPAND);

    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    auto* currency = new wxBoxSizer(wxHORIZONTAL);
    currency->Add(new wxStaticText(this, wxID_ANY, "Currency symbol"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_currency = new wxTextCtrl(this, kCurrencyId, FromCp1252(thePreferences.GetCurrencySymbol()));
    m_currency->SetMaxLength(kCurrencyLength);
    // Stores the symbol when the field is left; the event is skipped so that the control can
    // complete its focus change.
    m_currency->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        TransferFromControls();
        event.Skip();
    });
    currency->Add(m_currency, 0, wxALL, 3);
    lower->Add(currency, 0, wxALL, 4);
    auto* enable = new wxButton(this, kEnableMessagesId, "Enable All Switched-off Message Boxes");
    // Every silenced note shows again, whatever happens to the sheet.
    enable->Bind(wxEVT_BUTTON, [](wxCommandEvent&) {
        SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, "MessageBoxFlags", 0);
    });
    lower->Add(enable, 0, wxALL, 4);
    top->Add(lower, 0, wxEXPAND);

    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    const wxString orders[] = { "Date format DD/MM/YYYY  (UK)", "Date format MM/DD/YYYY (USA)" };
    auto* order = new wxRadioBox(this, wxID_ANY, "Displayed date format", wxDefaultPosition, wxDefaultSize, 2,
        orders, 1);
    // Any stored value other than 1 is shown as day first.
    order->SetSelection(thePreferences.GetUserDateFormat() == 1 ? 1 : 0);
    // The position in the list is the stored value, 0 for day first and 1 for month first, so the
    // order of the two labels matters. The choice is also passed to the price data library, not
    // just kept in the preferences.
    order->Bind(wxEVT_RADIOBOX, [](wxCommandEvent& event) {
        thePreferences.SetUserDateFormat(event.GetInt());
        SetDisplayedDateFormat(event.GetInt());
    });
    bottom->Add(order, 0, wxALL, 4);
    bottom->AddStretchSpacer();
    auto* preview = new wxBoxSizer(wxVERTICAL);
    AddPreviewButton(this, preview, kPreviewId);
    bottom->Add(preview, 0, wxALIGN_BOTTOM | wxALL, 4);
    top->Add(bottom, 0, wxEXPAND);
    ShowHelpOnF1();
    SetSizer(top);
}

wxFont CPrefFontsPropertyPage::ToWxFont(const StoredFont& font)
{
    // The sign is dropped because wx takes a positive pixel size: a stored -16 becomes 16.
    const int height = font.height != 0 ? std::abs(font.height) : kDefaultFontHeight;
    // A width of 0 lets the system pick the width that suits the height.
    return wxFont(wxSize(0, height), wxFONTFAMILY_DEFAULT, font.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL,
        font.weight >= 600 ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, false, FromCp1252(font.face));
}

StoredFont CPrefFontsPropertyPage::FromWxFont(const wxFont& font)
{
    // A font without a usable pixel size is converted from points at 96 per inch and rounded: 10
    // points give 13.33, stored as 13 pixels.
    int pixels = font.GetPixelSize().GetHeight();
    if (pixels <= 0)
        pixels = static_cast<int>(font.GetFractionalPointSize() * 96 / 72 + 0.5);
    return StoredFontFromChoice(pixels, font.GetNumericWeight(), font.GetStyle() == wxFONTSTYLE_ITALIC,
        ToCp1252(font.GetFaceName()));
}

void CPrefFontsPropertyPage::ChooseFont(ChartFontKind kind)
{
    wxFontData data;
    data.SetInitialFont(ToWxFont(ReadChartFont(thePreferences, kind)));
    // Hides underline, strikeout and colour, which StoredFont has no place for.
    data.EnableEffects(false);
    wxFontDialog dialog(this, data);
    // Cancelling leaves the stored font untouched.
    if (dialog.ShowModal() == wxID_OK)
        WriteChartFont(thePreferences, kind, FromWxFont(dialog.GetFontData().GetChosenFont()));
}

void CPrefFontsPropertyPage::TransferFromControls()
{
    thePreferences.SetCurrencySymbol(ToCp1252(m_currency->GetValue()).c_str());
}
