/*
 * Shows the stored options of the dynamic moving average and writes them back on OK. The
 * constructor loads m_options and sets the controls from it; wxDialog calls TransferDataFromWindow
 * for OK, which copies the other way and stores the result. Cancel skips that call, so m_options
 * and the settings stay as they were.
 */
#include "charts/dynamic_avg_options_dlg.h"

#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "shell/color_button.h"
#include "shell/preferences_dlg.h"

namespace {
constexpr int kColourId = 1378;
} // namespace

CDynamicAvgOptionsDlg::CDynamicAvgOptionsDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Dynamic Moving Average Options")
    , m_options(DynamicAverageOptions::FromSettings())
{
    // The position of the chosen label is what gets stored as the type, so the order must stay.
    const wxString types[] = { "Simple", "Linearly weighted", "Exponentially weighted" };
    m_type = new wxRadioBox(this, wxID_ANY, "Average type", wxDefaultPosition, wxDefaultSize, 3, types, 1);
    // A stored type such as 7 has no button; it shows as 0, and OK then stores 0.
    m_type->SetSelection(m_options.type >= 0 && m_options.type < 3 ? m_options.type : 0);
    m_colour = new CColorButton(this, kColourId, m_options.colour);
    m_centred = new wxCheckBox(this, wxID_ANY, "Centred");
    m_centred->SetValue(m_options.centred != 0);

    auto* colour = new wxBoxSizer(wxHORIZONTAL);
    colour->Add(m_colour, 0, wxRIGHT, 6);
    colour->Add(new wxStaticText(this, wxID_ANY, "Colour"), 0, wxALIGN_CENTER_VERTICAL);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_type, 0, wxALL | wxEXPAND, 8);
    top->Add(colour, 0, wxLEFT | wxRIGHT, 8);
    top->Add(m_centred, 0, wxALL, 8);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(top);
}

bool CDynamicAvgOptionsDlg::TransferDataFromWindow()
{
    m_options.type = m_type->GetSelection();
    m_options.colour = m_colour->GetColour();
    m_options.centred = m_centred->GetValue() ? 1 : 0;
    SetDynamicAverageSettings(static_cast<int>(m_options.colour), m_options.type, m_options.centred);
    return true;
}
