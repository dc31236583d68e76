/*
 * Delivers the chart code's messages through one process-wide receiver, which starts as the
 * window-backed object and can be swapped for another. A replacement is held by bare pointer and
 * not owned, so it must outlive its time as receiver.
 */
#include "charts/chart_notices.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/statusbr.h>

#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"
#include "shell/program_services.h"

namespace {

// The program's main window; none where the charts run without a window
// program (a tool reading chart files).
wxWindow* TopWindow()
{
    // The cast gives null both without an application object and with a console one, so callers
    // must cope with a null window.
    auto* app = dynamic_cast<wxApp*>(wxAppConsole::GetInstance());
    return app ? app->GetTopWindow() : nullptr;
}

class WindowNotices : public ChartNotices {
public:
    void StatusMessage(const std::string& text) override { ShowStatusMessage(text.c_str()); }
    void PaneText(ChartPane pane, const std::string& text) override
    {
        auto* frame = dynamic_cast<wxFrame*>(TopWindow());
        wxStatusBar* bar = frame ? frame->GetStatusBar() : nullptr;
        const int field = static_cast<int>(pane);
        // A bar with too few fields drops the text: field 2 needs at least three.
        if (bar && field < bar->GetFieldsCount())
            bar->SetStatusText(FromCp1252(text), field);
    }
    void MessageBox(const std::string& text, const std::string& caption, bool warning) override
    {
        EndableMessageBox(
            FromCp1252(text), FromCp1252(caption), wxOK | (warning ? wxICON_WARNING : 0), TopWindow());
    }
    void LogLine(const std::string& text) override { wxLogMessage("%s", FromCp1252(text)); }
    void TransientMessage(int seconds, const std::vector<std::string>& lines) override
    {
        if (ProgramServices* services = GetProgramServices())
            services->ShowTransientMessage(seconds, lines);
    }
};

WindowNotices theWindowNotices;
ChartNotices* theNotices = &theWindowNotices;

} // namespace

void ChartNotices::TransientMessageOnce(int seconds, const std::vector<std::string>& lines)
{
    // The lines alone are the key, so the same lines with another duration count as shown already.
    if (m_shownOnce.insert(lines).second)
        TransientMessage(seconds, lines);
}

ChartNotices& GetChartNotices()
{
    return *theNotices;
}

void SetChartNotices(ChartNotices* notices)
{
    theNotices = notices ? notices : &theWindowNotices;
}
