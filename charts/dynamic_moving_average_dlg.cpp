/*
 * Runs one view's dynamic moving average from a small window. The first press of the start button
 * starts the sweep through the view and sets m_state to running; a second press, the space bar,
 * Escape or the close box leads to Finish, which stops the sweep, forgets the view and destroys
 * the window. A null m_view means the view must not be called, and the handlers test it first.
 */
#include "charts/dynamic_moving_average_dlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>

#include "charts/dynamic_avg_options_dlg.h"
#include "charts/kelvane_view.h"
#include "foundation/ui/title_width.h"

namespace {
constexpr int kStartStopId = 1228;
constexpr int kOptionsId = 1377;
const wxColour kReadyColour(200, 0, 0);
const wxColour kRunningColour(0, 200, 0);
} // namespace

CDynamicMovingAverageDlg::CDynamicMovingAverageDlg(wxWindow* parent, CKelvaneView* view)
    : wxDialog(parent, wxID_ANY, "Dynamic Moving Average", wxDefaultPosition, wxDefaultSize,
        wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU)
    , m_view(view)
{
    m_startStop = new wxButton(this, kStartStopId, "&Start");
    m_startStop->SetBackgroundColour(kReadyColour);
    m_startStop->SetForegroundColour(*wxBLACK);
    m_period = new wxStaticText(this, wxID_ANY, "", wxDefaultPosition, wxSize(160, -1));
    m_slider = new wxSlider(this, wxID_ANY, 0, 0, kSliderMax);
    // The middle position, 500, gives a first delay of 1000 - 500 = 500 milliseconds.
    m_slider->SetValue(kSliderMax / 2);
    m_options = new wxButton(this, kOptionsId, "&Options");

    auto* speed = new wxBoxSizer(wxHORIZONTAL);
    speed->Add(new wxStaticText(this, wxID_ANY, "Slow"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    speed->Add(m_slider, 1, wxEXPAND);
    speed->Add(new wxStaticText(this, wxID_ANY, "Fast"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(m_startStop, 0, wxRIGHT, 8);
    buttons->Add(m_options);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(buttons, 0, wxALL, 8);
    top->Add(m_period, 0, wxLEFT | wxRIGHT | wxEXPAND, 8);
    top->Add(speed, 0, wxALL | wxEXPAND, 8);
    SetSizerAndFit(top);
    WidenToShowTitle(*this);
    // Nothing is the default: Enter must not start or stop anything.
    SetDefaultItem(nullptr);
    // Turns off wxWidgets' own Escape handling, leaving the key to OnCharHook.
    SetEscapeId(wxID_NONE);

    m_startStop->Bind(wxEVT_BUTTON, &CDynamicMovingAverageDlg::OnStartStop, this);
    m_options->Bind(wxEVT_BUTTON, &CDynamicMovingAverageDlg::OnOptions, this);
    Bind(wxEVT_CHAR_HOOK, &CDynamicMovingAverageDlg::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &CDynamicMovingAverageDlg::OnCloseBox, this);
    m_state = kReady;
}

CDynamicMovingAverageDlg::~CDynamicMovingAverageDlg()
{
    // Finish has cleared m_view by now, so this acts when the window goes another way, such as
    // with its parent.
    if (m_view)
        m_view->StopDynamicAverage(true);
}

int CDynamicMovingAverageDlg::GetStepDelay()
{
    m_delay = kSliderMax - m_slider->GetValue();
    return m_delay;
}

void CDynamicMovingAverageDlg::SetPeriodText(const std::string& text)
{
    m_period->SetLabel(text);
}

void CDynamicMovingAverageDlg::OnStartStop(wxCommandEvent&)
{
    if (!m_view)
        return;
    if (m_state == kRunning) {
        Finish(true);
        return;
    }
    // A refused start leaves the button and state at ready, so the user can press again.
    if (!m_view->StartDynamicAverage(GetStepDelay()))
        return;
    m_startStop->SetLabel("&Stop");
    m_startStop->SetBackgroundColour(kRunningColour);
    m_startStop->Refresh();
    // DynamicMaSweep reads its options once, in Start, so a change during the run would not show.
    m_options->Disable();
    m_state = kRunning;
}

void CDynamicMovingAverageDlg::OnOptions(wxCommandEvent&)
{
    CDynamicAvgOptionsDlg options(this);
    options.ShowModal();
}

void CDynamicMovingAverageDlg::OnCharHook(wxKeyEvent& event)
{
    switch (event.GetKeyCode()) {
    case WXK_ESCAPE:
        Finish(true);
        return;
    // Returning without Skip swallows Enter, which could otherwise press the focused button.
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        return;
    case WXK_SPACE:
        // The space bar keeps the average shown, wherever the keyboard is.
        if (m_state == kRunning) {
            Finish(true);
            return;
        }
        // While ready, space goes on to the focused control and can press Start there.
        break;
    default:
        break;
    }
    // Without Skip the other keys would not reach the controls, the slider's arrow keys among
    // them.
    event.Skip();
}

void CDynamicMovingAverageDlg::OnCloseBox(wxCloseEvent&)
{
    Finish(false);
}

void CDynamicMovingAverageDlg::Finish(bool keep)
{
    if (m_view) {
        m_view->StopDynamicAverage(keep);
        // Keeps the destructor from asking the view to keep an average that the close box has just
        // dropped.
        m_view = nullptr;
    }
    // wxWidgets deletes a top-level window later, from the event loop, so the calling handler can
    // still return.
    Destroy();
}
