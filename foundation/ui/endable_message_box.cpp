/*
 * Shows message boxes that the program can end itself, and turns whatever ends them into a
 * wxMessageBox-style answer. The style fixes one safe answer, used for Escape, refusal, unattended
 * work and any result that matches no button. Ask first checks whether a box may open at all, then
 * starts the optional time limit and runs the modal loop. The refusal flag is shared by all boxes
 * and affects only those not yet open; open ones are ended separately.
 */
#include "foundation/ui/endable_message_box.h"

#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/stattext.h>

#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/modal_loops.h"
#include "foundation/ui/owned_windows.h"
#include "foundation/ui/text_wrap.h"
#include "foundation/ui/unattended_work.h"

namespace {

bool refused = false;

int EscapeId(long style)
{
    if (style & wxCANCEL)
        return wxID_CANCEL;
    // wxYES_NO is two flags joined, so both must be present for No to be the answer.
    return (style & wxYES_NO) == wxYES_NO ? wxID_NO : wxID_OK;
}

// What Escape and the close box answer in a box of this style.
int SafeAnswer(long style)
{
    // Button ids and the style flags that callers get back are different numbers, hence this
    // translation.
    switch (EscapeId(style)) {
    case wxID_CANCEL:
        return wxCANCEL;
    case wxID_NO:
        return wxNO;
    default:
        return wxOK;
    }
}

} // namespace

EndableMessageDialog::EndableMessageDialog(
    wxWindow* parent, const wxString& text, const wxString& caption, long style)
    : wxGenericMessageDialog(parent, text, caption, style)
    , m_style(style)
    , m_unanswered(this)
{
    // Left to wx, a box without a Cancel button takes Escape as its
    // affirmative button: Yes.
    SetEscapeId(EscapeId(style));
    // The box's window is made as it is first shown, with the style of every box.
    if (style & wxSTAY_ON_TOP)
        Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
            // Set at initialisation, because the window does not exist yet in the constructor.
            SetWindowStyleFlag(GetWindowStyleFlag() | wxSTAY_ON_TOP);
            event.Skip();
        });
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
        // Marked before the loop ends, so WasUnanswered is already right when Ask returns.
        m_endedUnanswered = true;
        EndModalLoop(*this, GetEscapeId());
    });
}

int EndableMessageDialog::Ask()
{
    if (refused)
        return SafeAnswer(m_style);
    if (IsUnattended()) {
        LogUnattendedBox(ToCp1252(GetTitle()), ToCp1252(GetMessage()));
        return SafeAnswer(m_style);
    }
    AwaitOwnerOnScreen(GetParentForModalDialog());
    // Started before ShowModal, which does not return until the box has ended. A limit of 0 means
    // no time limit.
    if (m_limit.count() > 0)
        m_unanswered.StartOnce(static_cast<int>(m_limit.count()));
    const int pressed = ShowModal();
    // Stopped at once, so a late tick cannot mark an answered box as unanswered or end it a second
    // time.
    m_unanswered.Stop();
    if (pressed == wxID_OK && (m_style & wxOK))
        return wxOK;
    if (pressed == wxID_YES && (m_style & wxYES))
        return wxYES;
    if (pressed == wxID_NO && (m_style & wxNO))
        return wxNO;
    // Reached when the result fits no button of the style: a Yes/No box ended by EndModalWindows
    // returns wxID_CANCEL and so answers wxNO.
    return SafeAnswer(m_style);
}

bool EndableMessageDialog::Show(bool show)
{
    // Only a box going from hidden to shown is fitted, before it appears.
    if (show && !IsShown())
        FitTextOnScreen();
    return wxGenericMessageDialog::Show(show);
}

void EndableMessageDialog::FitTextOnScreen()
{
    const wxWindow* near = GetParent() ? GetParent() : this;
    const int display = wxDisplay::GetFromWindow(near);
    // When the window is on no known display, the first one is used.
    const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
    // A margin each side, so that the box's edges show.
    const int excess = GetSize().x - screen.width * 9 / 10;
    if (excess <= 0)
        return;
    int widest = 0;
    for (const wxWindow* child : GetChildren())
        if (dynamic_cast<const wxStaticText*>(child))
            widest = std::max(widest, child->GetSize().x);
    // The widest text gives up the whole excess. On a 1000-pixel screen the box may take 900; at
    // 1100 the excess is 200, so a 700-pixel text is wrapped to 500.
    const int width = widest - excess;
    if (width <= 0)
        return;
    for (wxWindow* child : GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child); text && text->GetSize().x > width)
            text->SetLabel(WrapToWidth(
                text->GetLabel(), width, [text](const wxString& piece) { return text->GetTextExtent(piece).x; }));
    // The wrapped labels are narrower and taller, so the box is sized again and then centred anew
    // for that size.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH | wxCENTER_FRAME);
}

int EndableMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    // Checked here as well as in Ask, so that no dialog is even constructed while boxes are
    // refused.
    if (refused)
        return SafeAnswer(style);
    EndableMessageDialog dialog(parent, text, caption, style);
    return dialog.Ask();
}

void RefuseMessageBoxes(bool refuse)
{
    refused = refuse;
}

bool EndModalWindows(const wxWindow* keep)
{
    bool modalOpen = false;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        // Modeless dialogs have no modal loop to end and are left open.
        if (dialog && dialog != keep && dialog->IsModal()) {
            EndModalLoop(*dialog, wxID_CANCEL);
            modalOpen = true;
        }
    }
    return modalOpen;
}
