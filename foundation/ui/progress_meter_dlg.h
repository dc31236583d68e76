#pragma once
// The modeless progress window of long operations run on the UI thread: a
// message, a bar and a percentage shown from its CProgressMeter state.

#include <wx/dialog.h>

#include "foundation/progress_meter.h"

class wxButton;
class wxGauge;
class wxStaticText;

class CProgressMeterDlg : public wxDialog, public CProgressMeter, private ProgressMeterView {
public:
    explicit CProgressMeterDlg(wxWindow* parent, ProgressMeterStyle style = ProgressMeterStyle::Main);
    ~CProgressMeterDlg() override;

    // Creates the window from the state set so far; shown with Show().
    bool Create();

    wxButton* CancelButton() const { return m_cancel; }

private:
    void ShowCaption(const std::string& text) override;
    void ShowMessage(const std::string& text) override;
    void ShowNote(const std::string& text) override;
    void ShowPercent(const std::string& text) override;
    void EnablePercent(bool enable) override;
    void ShowBar(int range, int position) override;
    void Pump() override;

    void OnClose(wxCloseEvent& event);

    wxWindow* m_parent;
    wxStaticText* m_message = nullptr;
    wxStaticText* m_note = nullptr;
    wxStaticText* m_percent = nullptr;
    wxGauge* m_bar = nullptr;
    wxButton* m_cancel = nullptr;
};
