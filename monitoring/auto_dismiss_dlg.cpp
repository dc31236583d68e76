#include "monitoring/auto_dismiss_dlg.h"

#include "foundation/ui/modal_loops.h"

int CAutoDismissDlgClass::ShowModal()
{
    if (m_autoDismissMs > 0) {
        Bind(wxEVT_TIMER, &CAutoDismissDlgClass::OnAutoDismiss, this, m_timer.GetId());
        m_timer.StartOnce(m_autoDismissMs);
    }
    const int result = wxDialog::ShowModal();
    m_timer.Stop();
    return result;
}

// As the Close button; ended through the loops' order, since a window opened
// from this one (Open Chart's question, say) may still run its own loop.
void CAutoDismissDlgClass::OnAutoDismiss(wxTimerEvent&)
{
    if (IsModal())
        EndModalLoop(*this, wxID_CANCEL);
    else
        Close();
}
