/*
 * Shows the progress of a long job in a dialog with a message, a bar, a percentage and either a
 * note or a Cancel button, depending on the style. The constructor only keeps the parent; Create
 * builds the controls and then attaches the dialog to its meter base, whose texts and positions
 * arrive through the Show methods. Cancel, Escape and the close box all end in RequestCancel,
 * which leaves the window open.
 */
#include "foundation/ui/progress_meter_dlg.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/input_beside_modal.h"
#include "foundation/ui/paint_message_pump.h"
#include "foundation/ui/title_width.h"

CProgressMeterDlg::CProgressMeterDlg(wxWindow* parent, ProgressMeterStyle style)
    : CProgressMeter(style)
    , m_parent(parent)
{
}

CProgressMeterDlg::~CProgressMeterDlg()
{
    // Undoes the Attach of Create while the controls still exist.
    Attach(nullptr);
}

bool CProgressMeterDlg::Create()
{
    if (!wxDialog::Create(m_parent, wxID_ANY, "Dialog"))
        return false;
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_message = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(320, -1),
        wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    column->Add(m_message, wxSizerFlags().Expand().Border());
    auto* barRow = new wxBoxSizer(wxHORIZONTAL);
    m_bar = new wxGauge(this, wxID_ANY, 100, wxDefaultPosition, wxSize(240, -1));
    barRow->Add(m_bar, wxSizerFlags(1).CenterVertical());
    // Sized for the widest text it shows; the meter fills it in when attached.
    m_percent = new wxStaticText(this, wxID_ANY, "100.00 %", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    // The minimum size is taken while the sample text is in place; measured after the clearing,
    // the column would be too narrow.
    m_percent->SetMinSize(m_percent->GetBestSize());
    m_percent->SetLabelText(wxString());
    barRow->Add(m_percent, wxSizerFlags().CenterVertical().Border(wxLEFT));
    column->Add(barRow, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT));
    // Just one of m_note and m_cancel is made, so ShowNote tests m_note first.
    if (Style() == ProgressMeterStyle::Downloader) {
        m_note = new wxStaticText(this, wxID_ANY, wxString());
        column->Add(m_note, wxSizerFlags().Expand().Border());
    } else {
        // wxID_CANCEL makes Escape press this button.
        m_cancel = new wxButton(this, wxID_CANCEL, "Cancel");
        m_cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RequestCancel(); });
        column->Add(m_cancel, wxSizerFlags().Center().Border());
    }
    SetSizerAndFit(column);
    Bind(wxEVT_CLOSE_WINDOW, &CProgressMeterDlg::OnClose, this);
    HoldModalWindowsWhileShown(*this);
    // Comes last because the Show methods use the message, bar and percentage controls without a
    // null test.
    Attach(this);
    return true;
}

void CProgressMeterDlg::OnClose(wxCloseEvent& event)
{
    // Escape or the close box asks the work to stop; the owner closes the window.
    RequestCancel();
    // A vetoed close keeps the controls for the work still running; a forced one cannot be
    // refused.
    if (event.CanVeto())
        event.Veto();
    else
        Destroy();
}

void CProgressMeterDlg::ShowCaption(const std::string& text)
{
    SetTitle(FromCp1252(text));
    WidenToShowTitle(*this);
}

void CProgressMeterDlg::ShowMessage(const std::string& text)
{
    m_message->SetLabel(LabelFromCp1252(text));
}

void CProgressMeterDlg::ShowNote(const std::string& text)
{
    if (m_note)
        m_note->SetLabel(LabelFromCp1252(text));
}

void CProgressMeterDlg::ShowPercent(const std::string& text)
{
    m_percent->SetLabel(LabelFromCp1252(text));
}

void CProgressMeterDlg::EnablePercent(bool enable)
{
    m_percent->Enable(enable);
}

void CProgressMeterDlg::ShowBar(int range, int position)
{
    // An empty range leaves the bar as it was.
    if (range <= 0)
        return;
    // The range goes first, as a gauge takes no value above its range: going from 100 to 500,
    // position 300 would not fit yet.
    m_bar->SetRange(range);
    m_bar->SetValue(position);
}

void CProgressMeterDlg::Pump()
{
    // The main program's window lets its Cancel button, Escape and close box through.
    PumpPaintMessages(Style() == ProgressMeterStyle::Main ? this : nullptr);
}
