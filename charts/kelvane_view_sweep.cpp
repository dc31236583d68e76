// The chart view's side of the dynamic moving average: its control window and
// the sweep it runs.
#include <wx/app.h>

#include "charts/dynamic_ma_sweep.h"
#include "charts/kelvane_view.h"

// Leaving the busy state turns a pending redraw into one Invalidate. Both flags are reset before
// that call.
void CKelvaneView::SetBusy(bool busy)
{
    m_busy = busy ? 1 : 0;
    if (!busy && m_redrawPending) {
        m_redrawPending = false;
        Invalidate();
    }
}

void CKelvaneView::OnDynamicMovingAverage()
{
    // One control window at a time; a second command while it is open does nothing.
    if (m_dynamicAverageDlg || !GetMainCurve())
        return;
    wxWindow* parent = GetFrame() ? GetFrame() : (wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    auto* dialog = new CDynamicMovingAverageDlg(parent, this);
    m_dynamicAverageDlg = dialog;
    dialog->Show();
}

void CKelvaneView::CloseDynamicMovingAverageDlg()
{
    if (CDynamicMovingAverageDlg* dialog = m_dynamicAverageDlg.get()) {
        // The pointer is cleared first, so a nested call finds no window and the sweep's callbacks
        // stop using it.
        m_dynamicAverageDlg = nullptr;
        dialog->DetachView();
        dialog->Destroy();
    }
}

bool CKelvaneView::StartDynamicAverage(int delayMs)
{
    if (!m_sweep)
        m_sweep = std::make_unique<DynamicMaSweep>(*this);
    // The window's delay is read afresh whenever the sweep asks, so changes there take effect
    // during the run; delayMs serves when no window is open.
    m_sweep->SetDelaySource(
        [this, delayMs] { return m_dynamicAverageDlg ? m_dynamicAverageDlg->GetStepDelay() : delayMs; });
    m_sweep->SetPeriodText([this](const std::string& text) {
        if (m_dynamicAverageDlg)
            m_dynamicAverageDlg->SetPeriodText(text);
    });
    // However the sweep ends, its control window goes with it.
    m_sweep->SetOnEnd([this] { CloseDynamicMovingAverageDlg(); });
    return m_sweep->Start(delayMs);
}

void CKelvaneView::StopDynamicAverage(bool keep)
{
    if (m_sweep)
        m_sweep->Stop(keep);
}
