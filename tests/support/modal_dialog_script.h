#pragma once
// Plays the user of the next modal dialog: once one is up (polled on a timer,
// as its own loop runs), the action gets it; a dialog that never opens
// leaves nothing behind. Header only: for the test programs that run windows.

#include <functional>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "tests/support/wx_window_driving.h"

namespace testsupport {

class ModalDialogScript : public wxTimer {
public:
    using Action = std::function<void(wxDialog&)>;

    // Every action handles one modal dialog, in the order they open.
    explicit ModalDialogScript(std::vector<Action> actions)
        : m_actions(std::move(actions))
    {
        Start(20);
    }
    ~ModalDialogScript() override { Stop(); }
    // How many actions ran.
    size_t Played() const { return m_next; }

    void Notify() override
    {
        if (m_next >= m_actions.size()) {
            Stop();
            return;
        }
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            // A dialog played is marked: the next may open at the same address.
            if (dialog && dialog->IsModal() && dialog->GetName() != kPlayed) {
                dialog->SetName(kPlayed);
                m_actions[m_next++](*dialog);
                return;
            }
        }
    }

private:
    std::vector<Action> m_actions;
    static constexpr const char* kPlayed = "played by the test";
    size_t m_next = 0;
};

// The title bar's close box.
inline void PressCloseBox(wxDialog& dialog)
{
    dialog.Close();
}

} // namespace testsupport
