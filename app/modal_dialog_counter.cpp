#include "app/modal_dialog_counter.h"

#include <wx/defs.h>

ModalDialogCounter::ModalDialogCounter()
{
    Register();
}

ModalDialogCounter::~ModalDialogCounter()
{
    Unregister();
}

int ModalDialogCounter::Enter(wxDialog*)
{
    ++m_open;
    return wxID_NONE; // the dialog shows
}

void ModalDialogCounter::Exit(wxDialog*)
{
    --m_open;
}
