/*
 * Edits the golden-cross settings in m_form and stores them on OK. ShowModal loads the form and
 * builds the controls from it, so the caption and hide flags must be set earlier. While the window
 * is open, changes go into m_form through the handlers, and the averages through a nested dialog;
 * OnOk takes the days once more and saves. Cancel saves nothing, but the getters still read the
 * edited form, so a caller must check ShowModal's result first.
 */
#include "charts/golden_cross_settings_dlg.h"

#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/odcombo.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "charts/single_range_3rad_dlg.h"
#include "foundation/formatted_text.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"
#include "shell/color_button.h"
#include "shell/cust_edit_ctrl.h"

CGoldenCRossSettings::CGoldenCRossSettings(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Golden Cross")
{
}

int CGoldenCRossSettings::ShowModal()
{
    // Build adds a complete set of controls whenever it runs, so an object is meant to be shown
    // once.
    Build();
    return wxDialog::ShowModal();
}

void CGoldenCRossSettings::Build()
{
    if (!m_caption.empty())
        SetTitle(m_caption);
    // Must come before the controls, which take their starting values from the form.
    m_form.Load();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* ma1 = new wxButton(this, kMA1Id, "Moving Average 1 (Short Term) Settings...");
    auto* ma2 = new wxButton(this, kMA2Id, "Moving Average 2 (Long Term) Settings...");
    sizer->Add(ma1, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);
    sizer->Add(ma2, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 12);

    auto* colours = new wxFlexGridSizer(2, 8, 8);
    m_buyColour = new CColorButton(this, kBuyColourId, m_form.BuyColour());
    m_sellColour = new CColorButton(this, kSellColourId, m_form.SellColour());
    colours->Add(m_buyColour, 0, wxALIGN_CENTER_VERTICAL);
    colours->Add(new wxStaticText(this, 1434, "Buy cross colour"), 0, wxALIGN_CENTER_VERTICAL);
    colours->Add(m_sellColour, 0, wxALIGN_CENTER_VERTICAL);
    colours->Add(new wxStaticText(this, 1435, "Sell cross colour"), 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(colours, 0, wxLEFT | wxRIGHT | wxTOP, 12);

    m_onlyBuy = new wxCheckBox(
        this, kOnlyBuyId, "Only list where latest golden cross point is a buy (no sell GC after it)");
    m_onlyBuy->SetValue(m_form.OnlyBuy());
    // The sizer gives a hidden box no room. Its flag stays in m_form as loaded and is saved with
    // the rest.
    m_onlyBuy->Show(!m_hideOnlyBuy);
    sizer->Add(m_onlyBuy, 0, wxLEFT | wxRIGHT | wxTOP, 12);

    auto* days = new wxBoxSizer(wxHORIZONTAL);
    days->Add(new wxStaticText(this, wxID_ANY, "Consider only crosses within the last"), 0,
        wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    wxArrayString entries;
    // Both ends are in the list, hence the + 1: a range of 1 to 5 would need 5 - 1 + 1 = 5
    // entries.
    entries.Alloc(GoldenCrossSettingsForm::kMaxWithinDays - GoldenCrossSettingsForm::kMinWithinDays + 1);
    for (int n = GoldenCrossSettingsForm::kMinWithinDays; n <= GoldenCrossSettingsForm::kMaxWithinDays; ++n)
        entries.Add(wxString::Format("%d", n));
    m_withinDays = new wxOwnerDrawnComboBox(this, kWithinDaysId, wxString::Format("%d", m_form.WithinDays()),
        wxDefaultPosition, wxDefaultSize, entries, wxCB_DROPDOWN);
    // The list selects by position, not by number of days, so the form translates one into the
    // other.
    m_withinDays->SetSelection(GoldenCrossSettingsForm::WithinDaysEntry(m_form.WithinDays()));
    // Four digits and room for the entry's own inner margins, which the toolkit
    // does not count in the size it gives for a text.
    m_withinDays->SetInitialSize(m_withinDays->GetSizeFromTextSize(m_withinDays->GetTextExtent("0000000").x));
    days->Add(m_withinDays, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    days->Add(new wxStaticText(this, wxID_ANY, "days"), 0, wxALIGN_CENTER_VERTICAL);
    sizer->Add(days, 0, wxLEFT | wxRIGHT | wxTOP, 12);

    m_hidePrice = new wxCheckBox(this, kHidePriceId, "Hide price curve");
    m_hidePrice->SetValue(m_form.HidePriceCurve());
    m_hidePrice->Show(!m_hideHidePrice);
    sizer->Add(m_hidePrice, 0, wxLEFT | wxRIGHT | wxTOP, 12);
    sizer->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 12);
    SetSizerAndFit(sizer);
    CentreOnParent();

    // The lambdas hold this; the controls they are bound to are children of the dialog and are
    // destroyed with it.
    ma1->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditAverage(1); });
    ma2->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditAverage(2); });
    // Colours and check boxes go into the form as they change, which leaves OnOk just the days to
    // collect.
    m_buyColour->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_form.SetBuyColour(m_buyColour->GetColour()); });
    m_sellColour->Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_form.SetSellColour(m_sellColour->GetColour()); });
    m_onlyBuy->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_form.SetOnlyBuy(m_onlyBuy->GetValue()); });
    m_hidePrice->Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_form.SetHidePriceCurve(m_hidePrice->GetValue()); });
    // Only digits are typed into the days, which are taken when the typing field loses the focus.
    m_dayRules.SetIntegerOnly(true);
    m_dayRules.SetPositiveOnly(true);
    // Typing and focus events go to the combo box's inner text field, not to the box. GetTextCtrl
    // gives null for a read-only box, and then the box itself is used.
    wxWindow* typing = m_withinDays->GetTextCtrl() ? static_cast<wxWindow*>(m_withinDays->GetTextCtrl()) : m_withinDays;
    typing->Bind(wxEVT_CHAR, [this](wxKeyEvent& event) { FilterNumericChar(m_dayRules, *m_withinDays, event); });
    typing->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        // The result is ignored here: text that is no number stays in the field, and OnOk reports
        // it.
        TakeWithinDays();
        event.Skip();
    });
    // Runs ahead of wxDialog's own OK handling, which is reached only if OnOk skips the event.
    Bind(wxEVT_BUTTON, &CGoldenCRossSettings::OnOk, this, wxID_OK);
}

void CGoldenCRossSettings::EditAverage(int which)
{
    // A which other than 1 means the second average, here and where the result is stored.
    const GoldenCrossSettingsForm::Average& now = which == 1 ? m_form.MA1() : m_form.MA2();
    CSingleRange3RadDlg dialog(
        which == 1 ? "Define Golden Cross Moving Average 1" : "Define Golden Cross Moving Average 2",
        "Period (Days)", { "Simple", "Linearly weighted", "Exponentially weighted" }, now.colour, now.period,
        now.type, false, this);
    dialog.HideDrawCurveButton();
    dialog.HideSeparateChartCheck();
    if (dialog.ShowModal() != wxID_OK)
        return;
    // Colour, period and type are replaced together, and in m_form alone, so Cancel in the outer
    // window still keeps them out of the settings.
    const GoldenCrossSettingsForm::Average average { dialog.GetColour(), dialog.GetPeriod(), dialog.GetAverageType() };
    if (which == 1)
        m_form.SetMA1(average);
    else
        m_form.SetMA2(average);
}

bool CGoldenCRossSettings::TakeWithinDays()
{
    if (!m_form.TakeWithinDaysText(ToCp1252(m_withinDays->GetValue())))
        return false;
    // Shows the number the form kept, which can differ from the one typed when that lay outside
    // the limits. Comparing first avoids rewriting text that is already right.
    const wxString shown = wxString::Format("%d", m_form.WithinDays());
    if (m_withinDays->GetValue() != shown)
        m_withinDays->SetValue(shown);
    return true;
}

// Enter while the days are being typed closes the window here too: take them
// first. Pasted text that is no number is refused, never swapped silently for
// the days kept before.
void CGoldenCRossSettings::OnOk(wxCommandEvent& event)
{
    if (!TakeWithinDays()) {
        EndableMessageBox(FromCp1252(FormattedText("The number of days \"%s\" is not a whole number.\nPlease type "
                                                   "a number of days from %d to %d.",
                              ToCp1252(m_withinDays->GetValue()).c_str(), GoldenCrossSettingsForm::kMinWithinDays,
                              GoldenCrossSettingsForm::kMaxWithinDays)),
            "Warning", wxOK | wxICON_EXCLAMATION, this);
        // Puts the user back in the field with the refused text selected, so typing replaces it.
        m_withinDays->SetFocus();
        m_withinDays->SelectAll();
        // Leaving without Skip keeps the window open and saves nothing.
        return;
    }
    // Saves before Skip, which lets wxDialog close the window with wxID_OK; a caller seeing that
    // result can count on Save having been called.
    m_form.Save();
    event.Skip();
}
