/*
 * Stands in for the running program so that window code can be tested without it. Construction
 * registers the object as the program's services; from then on calls made through them are
 * answered from plain public fields or noted in calls, which a test reads afterwards.
 */
#pragma once
// A running program as the windows see it, for tests: records what it is asked
// and is registered as the program's services while it lives.

#include <string>
#include <vector>

#include "pricedata/cpdcurve.h"
#include "shell/program_services.h"

class FakeProgramServices : public ProgramServices {
public:
    FakeProgramServices() { SetProgramServices(this); }
    // Leaves no services registered instead of putting back an earlier object, so keep only one
    // fake alive at a time.
    ~FakeProgramServices() override { SetProgramServices(nullptr); }

    wxWindow* GetMainWindow() const override { return mainWindow; }
    const char* GetApplicationName() const override { return "Kelvane"; }
    wxRect GetMainClientRect() const override { return clientRect; }
    bool IsScheduledUpdateMode() const override { return scheduled; }
    void SetScheduledUpdateMode(bool on) override { scheduled = on; }
    bool IsUpdateRunning() const override { return updateRunning; }
    void SetStatusMessage(const char* text) override { Record("status", text); }
    void ClearStatusPanes() override { Record("clear panes", ""); }
    void AddLogMessage(const char* text) override { Record("log", text); }
    // Adds one "note" entry for each line, so an empty list leaves no trace. The number passed
    // first is not recorded.
    void ShowTransientMessage(int, const std::vector<std::string>& lines) override
    {
        for (const std::string& line : lines)
            Record("note", line.c_str());
    }
    wxDocument* OpenDocumentFile(const char* name) override
    {
        Record("open", name);
        return nullptr;
    }
    bool OpenCurveAsChart(CPDCurve* curve, const char* name) override;
    void OpenPortfolioFile(const char* path) override { Record("portfolio", path); }
    void OpenWatchListFile(const char* path) override { Record("watch list", path); }
    void AddToRecentFileList(const char* path) override { Record("recent", path); }
    void UpdateAllDocumentViews() override { Record("update views", ""); }
    void RefreshAllViews() override { Record("refresh", ""); }
    bool OpenWebBrowser(bool, const char* address) override
    {
        Record("open browser", address);
        return true;
    }
    void CloseWebBrowser() override { Record("close browser", ""); }

    wxWindow* mainWindow = nullptr;
    wxRect clientRect;
    bool scheduled = false;
    bool updateRunning = false;
    // Entries stand in the order the calls came, as "status: Ready"; calls without a text keep the
    // colon and space, as in "refresh: ".
    std::vector<std::string> calls;

private:
    // The text must not be null, since it is appended to a std::string.
    void Record(const char* what, const char* text) { calls.push_back(std::string(what) + ": " + text); }
};

// Records the curve's code and size, and frees it as a chart that did not open would.
inline bool FakeProgramServices::OpenCurveAsChart(CPDCurve* curve, const char* name)
{
    // The entry is built before the curve is freed because it reads the code and size from it. The
    // caller must not touch the curve afterwards, even though the result is false.
    Record("chart", (std::string(name) + " " + curve->GetCode() + " " + std::to_string(curve->Size())).c_str());
    CPDCurve::DeletePDCurve(curve);
    return false;
}
