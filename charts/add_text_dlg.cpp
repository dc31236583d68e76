/*
 * Wires the controls to one annotation, reached through m_annotation whether the dialog or the
 * chart owns it. Each handler changes the annotation first and then calls Redraw, so the callback
 * sees the new state. m_style runs alongside as the record of colour and font, and reaches the
 * settings only on OK.
 */
#include "charts/add_text_dlg.h"

#include <wx/button.h>
#include <wx/fontdlg.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "charts/wx_canvas.h"
#include "foundation/ui/cp1252_text.h"
#include "shell/color_button.h"

// m_annotation takes its pointer from m_own, which works because m_own is declared, and so
// initialised, before it.
CAddTextDlg::CAddTextDlg(wxWindow* parent, std::function<void()> redraw)
    : wxDialog(parent, wxID_ANY, "Add Text", wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_style(AddTextStyle::FromSettings())
    , m_own(std::make_unique<CChartTextAnnotation>())
    , m_annotation(m_own.get())
    , m_redraw(std::move(redraw))
{
    m_annotation->SetColour(m_style.colour);
    const ChartFont font = m_style.Font();
    m_annotation->SetFont(&font);

    m_edit
        = new wxTextCtrl(this, kTextId, "", wxDefaultPosition, wxSize(320, 120), wxTE_MULTILINE | wxVSCROLL);
    m_colour = new CColorButton(this, kColourId, m_style.colour, "Colour");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_colour, 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, kFontId, "&Font"), 0, wxRIGHT, 18);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_edit, 1, wxEXPAND | wxALL, 8);
    top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(top);
    ShowAnnotation();

    m_edit->Bind(wxEVT_TEXT, &CAddTextDlg::OnText, this);
    Bind(wxEVT_BUTTON, &CAddTextDlg::OnColour, this, kColourId);
    Bind(wxEVT_BUTTON, &CAddTextDlg::OnFont, this, kFontId);
    Bind(wxEVT_BUTTON, &CAddTextDlg::OnOk, this, wxID_OK);
}

void CAddTextDlg::SetAnnotation(CChartTextAnnotation* existing)
{
    if (!existing)
        return;
    // Frees the dialog's own annotation, so TakeAnnotation gives null from here on. m_annotation
    // must be redirected straight after, as it still holds the freed address.
    m_own.reset();
    m_annotation = existing;
    m_style.colour = existing->GetColour();
    // An annotation without a font changes only the colour of m_style; the font fields keep what
    // they had.
    if (const ChartFont* font = existing->GetFont())
        m_style = AddTextStyle::FromFont(existing->GetColour(), *font);
    m_colour->SetColour(m_style.colour);
    ShowAnnotation();
}

void CAddTextDlg::SetPosition(ChartPoint p)
{
    if (m_annotation)
        m_annotation->SetPosition(p);
}

void CAddTextDlg::ShowAnnotation()
{
    // Without a font on the annotation, the text box keeps its present one.
    if (const ChartFont* font = m_annotation->GetFont())
        m_edit->SetFont(ToWxFont(*font));
    // Shown without a text event: the annotation already holds this text.
    m_edit->ChangeValue(FromCp1252(m_annotation->GetText()));
}

void CAddTextDlg::Redraw() const
{
    if (m_redraw)
        m_redraw();
}

void CAddTextDlg::OnText(wxCommandEvent&)
{
    m_annotation->SetText(ToCp1252(m_edit->GetValue()).c_str());
    Redraw();
}

void CAddTextDlg::OnColour(wxCommandEvent&)
{
    m_style.colour = static_cast<ChartColour>(m_colour->GetColour());
    m_annotation->SetColour(m_style.colour);
    Redraw();
}

// Copies the font fields one by one and leaves out the colour, so a colour in the argument has no
// effect on m_style or the annotation.
void CAddTextDlg::ApplyFont(const AddTextStyle& font)
{
    m_style.size = font.size;
    m_style.face = font.face;
    m_style.weight = font.weight;
    m_style.italic = font.italic;
    const ChartFont chosen = m_style.Font();
    m_annotation->SetFont(&chosen);
    m_edit->SetFont(ToWxFont(chosen));
    Redraw();
}

void CAddTextDlg::OnFont(wxCommandEvent&)
{
    const ChartFont* current = m_annotation->GetFont();
    // The font dialog needs a font to start from, so an annotation without one leaves the button
    // without effect.
    if (!current)
        return;
    wxFontData data;
    data.SetInitialFont(ToWxFont(*current));
    data.EnableEffects(false);
    wxFontDialog dialog(this, data);
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxFont chosen = dialog.GetFontData().GetChosenFont();
    ChartFont font;
    // The pixel height is used, not the point size, because AddTextStyle passes its size on as
    // ChartFont's height.
    font.height = chosen.GetPixelSize().y;
    font.face = chosen.GetFaceName().ToStdString();
    // FromFont below takes only exactly 700 as bold, so heavier weights are brought down to it:
    // 800 becomes 700, while 600 becomes 400.
    font.weight = chosen.GetWeight() >= wxFONTWEIGHT_BOLD ? 700 : 400;
    font.italic = chosen.GetStyle() == wxFONTSTYLE_ITALIC;
    ApplyFont(AddTextStyle::FromFont(m_style.colour, font));
}

void CAddTextDlg::OnOk(wxCommandEvent& event)
{
    m_annotation->SetText(ToCp1252(m_edit->GetValue()).c_str());
    m_style.WriteSettings();
    Redraw();
    // Skip passes the event on to wxDialog's own OK handling, which closes the dialog; without it
    // the dialog would stay open.
    event.Skip();
}
