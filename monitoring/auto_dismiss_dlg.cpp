#include "monitoring/auto_dismiss_dlg.h"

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

void CAutoDismissDlgClass::OnAutoDismiss(wxTimerEvent&)
{
    Close();
}
