#include "foundation/ui/endable_message_box.h"

namespace {

bool refused = false;

int EscapeId(long style)
{
    if (style & wxCANCEL)
        return wxID_CANCEL;
    return (style & wxYES_NO) == wxYES_NO ? wxID_NO : wxID_OK;
}

// What Escape and the close box answer in a box of this style.
int SafeAnswer(long style)
{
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
{
    // Left to wx, a box without a Cancel button takes Escape as its
    // affirmative button: Yes.
    SetEscapeId(EscapeId(style));
}

int EndableMessageDialog::Ask()
{
    if (refused)
        return SafeAnswer(m_style);
    const int pressed = ShowModal();
    if (pressed == wxID_OK && (m_style & wxOK))
        return wxOK;
    if (pressed == wxID_YES && (m_style & wxYES))
        return wxYES;
    if (pressed == wxID_NO && (m_style & wxNO))
        return wxNO;
    return SafeAnswer(m_style);
}

int EndableMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    if (refused)
        return SafeAnswer(style);
    EndableMessageDialog dialog(parent, text, caption, style);
    return dialog.Ask();
}

void RefuseMessageBoxes(bool refuse)
{
    refused = refuse;
}
