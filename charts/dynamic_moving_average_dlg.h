#pragma once
// The small window that runs a chart's dynamic moving average: Start (then
// Stop) keeps the average shown, Escape does the same, the close box drops it;
// a slider sets the pace and "&Options" the kind of average. Enter does nothing.
// It talks to its view only while the view has not told it to forget it.

#include <string>

#include <wx/dialog.h>

#include "foundation/dlg_showing_indicator.h"

class CKelvaneView;
class wxButton;
class wxSlider;
class wxStaticText;

class CDynamicMovingAverageDlg : public wxDialog {
public:
    enum State { kBeforeOpening = 0, kReady = 1, kRunning = 2 };
    static constexpr int kSliderMax = 1000;

    CDynamicMovingAverageDlg(wxWindow* parent, CKelvaneView* view);
    // Tells a running sweep to keep its average.
    ~CDynamicMovingAverageDlg() override;

    // 1000 less the slider's position, in milliseconds; read before every step.
    int GetStepDelay();
    void SetPeriodText(const std::string& text);
    // The view is going away: the window no longer calls it.
    void DetachView() { m_view = nullptr; }
    State GetState() const { return m_state; }

    wxButton* GetStartStopButton() const { return m_startStop; }
    wxButton* GetOptionsButton() const { return m_options; }
    wxSlider* GetSlider() const { return m_slider; }
    wxStaticText* GetPeriodLabel() const { return m_period; }

private:
    void OnStartStop(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnCloseBox(wxCloseEvent& event);
    // Stops the sweep, keeping its average or not, and goes.
    void Finish(bool keep);

    CKelvaneView* m_view;
    State m_state = kBeforeOpening;
    int m_delay = 0;
    wxButton* m_startStop = nullptr;
    wxStaticText* m_period = nullptr;
    wxSlider* m_slider = nullptr;
    wxButton* m_options = nullptr;
    CDlgShowingIndicator m_showing;
};
