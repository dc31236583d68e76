#include "foundation/ui/modal_loops.h"

#include <algorithm>
#include <map>
#include <vector>

#include <wx/app.h>
#include <wx/defs.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

namespace {

class ModalLoops : public wxModalDialogHook {
public:
    ModalLoops() { Register(); }
    ~ModalLoops() override { Unregister(); }
    ModalLoops(const ModalLoops&) = delete;
    ModalLoops& operator=(const ModalLoops&) = delete;

    int Open() const { return static_cast<int>(m_running.size()); }
    wxDialog* Innermost() const { return m_running.empty() ? nullptr : m_running.back(); }
    bool IsInnermost(const wxDialog& dialog) const
    {
        return !m_running.empty() && m_running.back() == &dialog;
    }
    void EndWhenInnermost(wxDialog& dialog, int code) { m_endings[&dialog] = code; }

protected:
    int Enter(wxDialog* dialog) override
    {
        m_running.push_back(dialog);
        return wxID_NONE; // the dialog shows
    }

    void Exit(wxDialog* dialog) override
    {
        const auto at = std::find(m_running.rbegin(), m_running.rend(), dialog);
        if (at != m_running.rend())
            m_running.erase(std::next(at).base());
        m_endings.erase(dialog);
        // Work held back while a modal window ran goes on from the idle time.
        if (m_running.empty()) {
            wxWakeUpIdle();
            return;
        }
        wxDialog* outer = m_running.back();
        const auto ending = m_endings.find(outer);
        if (ending == m_endings.end())
            return;
        // Called from the ending dialog's ShowModal: the outer loop is active
        // again once it has returned.
        const int code = ending->second;
        outer->CallAfter([outer, code] { EndModalLoop(*outer, code); });
    }

private:
    std::vector<wxDialog*> m_running;
    std::map<const wxDialog*, int> m_endings;
};

// Made at start-up, before any dialog can open.
ModalLoops loops;

} // namespace

int OpenModalDialogs()
{
    return loops.Open();
}

wxDialog* InnermostModalDialog()
{
    return loops.Innermost();
}

void EndModalLoop(wxDialog& dialog, int code)
{
    if (!dialog.IsModal())
        return;
    if (loops.IsInnermost(dialog))
        dialog.EndModal(code);
    else
        loops.EndWhenInnermost(dialog, code);
}
