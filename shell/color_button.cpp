/*
 * Draws a button filled with its colour and lets the user change that colour by mouse or keyboard.
 * Both ways end in ChooseColour, which runs the picker, stores the result and notifies the owner.
 * The handlers change m_pressed or m_fill and call Refresh, and OnPaint draws the whole face anew
 * from that state.
 */
#include "shell/color_button.h"

#include <wx/dcbuffer.h>
#include <wx/display.h>
#include <wx/settings.h>

#include "shell/colour_button_frame.h"
#include "shell/colour_dlg.h"
#include "shell/colour_wx.h"

CColorButton::CColorButton(wxWindow* parent, int id, ColourValue fill, const wxString& label, ColourValue text,
    ColourValue disabledText, int frameDepth)
    : wxControl(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE)
    , m_fill(fill)
    , m_text(text)
    , m_disabledText(disabledText)
    , m_frameDepth(frameDepth)
{
    SetLabel(label);
    // wxAutoBufferedPaintDC requires this style; it also stops the background being erased before
    // each paint, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Must follow SetLabel, because the best size is measured from the label.
    SetInitialSize();
    Bind(wxEVT_PAINT, &CColorButton::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CColorButton::OnLeftDown, this);
    // The second press of a quick pair arrives as a double click, and would be lost if it were not
    // treated as a press.
    Bind(wxEVT_LEFT_DCLICK, &CColorButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CColorButton::OnLeftUp, this);
    Bind(wxEVT_KEY_DOWN, &CColorButton::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { Refresh(); e.Skip(); });
}

void CColorButton::SetColour(ColourValue colour)
{
    m_fill = colour;
    Refresh();
}

wxSize CColorButton::DoGetBestClientSize() const
{
    // A button without a label is measured as if it read "Colour", so it does not shrink to its
    // margins.
    const wxSize text = GetTextExtent(GetLabel().empty() ? wxString("Colour") : GetLabel());
    return wxSize(text.x + 24, text.y + 12);
}

void CColorButton::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    const wxRect r = GetClientRect();
    const auto fill = [&] {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(ToWxColour(m_fill)));
        dc.DrawRectangle(r);
    };
    const auto frame = [&](int depth) {
        // GetRight and GetBottom give the last pixel inside, while the frame takes edges just
        // outside: a width of 80 from x = 0 gives 79, passed as 80.
        for (const FrameSegment& s : ColourButtonFrame(r.x, r.y, r.GetRight() + 1, r.GetBottom() + 1, depth)) {
            dc.SetPen(wxPen(ToWxColour(s.colour)));
            dc.DrawLine(s.x1, s.y1, s.x2, s.y2);
        }
    };
    const auto text = [&](ColourValue colour) {
        dc.SetFont(GetFont());
        dc.SetTextForeground(ToWxColour(colour));
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        dc.DrawLabel(GetLabel(), r, wxALIGN_CENTRE);
    };
    fill();
    frame(m_frameDepth);
    text(m_text);
    // The pressed look is painted over the raised one, starting with the fill, so no trace of the
    // deeper raised frame is left inside the one-line sunken frame.
    if (HasFocus() && m_pressed) {
        fill();
        frame(-1);
        text(m_text);
    }
    if (HasFocus()) {
        dc.SetPen(wxPen(ToWxColour(m_text), 1, wxPENSTYLE_DOT));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(wxRect(r).Deflate(4));
    } else if (!IsEnabled()) {
        text(m_disabledText);
    }
}

void CColorButton::OnLeftDown(wxMouseEvent&)
{
    SetFocus();
    m_pressed = true;
    CaptureMouse();
    Refresh();
}

void CColorButton::OnLeftUp(wxMouseEvent& event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    if (HasCapture())
        ReleaseMouse();
    Refresh();
    // Letting go outside the button cancels the click. CallAfter lets this mouse event finish
    // before the picker starts its own modal loop.
    if (GetClientRect().Contains(event.GetPosition()))
        CallAfter([this] { ChooseColour(); });
}

void CColorButton::OnKeyDown(wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    if (key == WXK_SPACE || key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
        ChooseColour();
    else
        event.Skip();
}

bool CColorButton::ChooseColour()
{
    const wxRect button = GetScreenRect();
    wxPoint at(button.GetLeft(), button.GetBottom() + 1);
    if (const wxWindow* dialog = m_pickerAtDialogCorner ? wxGetTopLevelParent(this) : nullptr)
        at = dialog->GetPosition();
    CColourDlg picker(at.x, at.y, m_fill, this);
    if (picker.ShowModal() != wxID_OK)
        return false;
    // The colour is stored before the event is sent, so a handler that calls GetColour gets the
    // new one.
    SetColour(picker.GetColor());
    wxCommandEvent clicked(wxEVT_BUTTON, GetId());
    clicked.SetEventObject(this);
    ProcessWindowEvent(clicked);
    return true;
}
