#include "app/modal_dialog_counter.h"

#include <wx/defs.h>
#include <wx/dialog.h>

ModalDialogCounter::ModalDialogCounter()
{
    Register();
}

ModalDialogCounter::~ModalDialogCounter()
{
    Unregister();
}

int ModalDialogCounter::Enter(wxDialog* dialog)
{
    ++m_open;
    // A window manager may map a window that did not take the focus under the
    // focused one (openbox does): the dialog would hide behind the frame it
    // blocks. Raised once it shows; a hidden one is left hidden.
    dialog->CallAfter([dialog] {
        if (dialog->IsShown())
            dialog->Raise();
    });
    return wxID_NONE; // the dialog shows
}

void ModalDialogCounter::Exit(wxDialog*)
{
    --m_open;
}
