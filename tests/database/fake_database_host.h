/*
 * Registers itself as the database host for as long as it lives, so a test creates it before the
 * code it drives. Calls that matter to the tests are appended to one list of events, which makes
 * their order checkable across boxes, logs and launches. Questions are answered from the queues
 * and fields a test fills beforehand, and callbacks let it act in the middle of a run. Progress
 * windows report back to the host when they open and close.
 */
#pragma once
// A database host without windows: it answers boxes from a script, records
// every box, log line and step in order, and can move the clock on a step.

#include <deque>
#include <functional>
#include <string>
#include <vector>
#include <wx/defs.h>

#include "database/database_host.h"
#include "database/program_functions.h"
#include "foundation/progress_meter.h"

class FakeDatabaseHost : public DatabaseHost {
public:
    FakeDatabaseHost() { SetDatabaseHost(this); }
    // Clears the registration whichever host is current, so two fakes must not overlap.
    ~FakeDatabaseHost() override { SetDatabaseHost(nullptr); }

    // Every event as "kind: text", in order.
    std::vector<std::string> events;
    // Used from the front, so push the answers in the order in which the boxes will appear.
    std::deque<int> boxAnswers; // wxYES, wxNO, ...; wxOK when empty
    std::deque<int> noticeAnswers; // 1 or 0; 1 when empty
    bool hasMainWindow = true;
    bool scheduled = false;
    bool browseChooses = false;
    std::string browseFolder;
    bool createDialogOk = false;
    std::string createFolder;
    bool createSubfolders = true;
    // Runs inside RefreshAllViews, after "refresh" is recorded, so events it causes come later in
    // the list.
    std::function<void()> onRefresh;
    // Windows open now: back to 0 once each one handed out has been destroyed.
    int progressOpen = 0;
    std::vector<DatabaseProgressSpec> progressSpecs;
    // The steps each progress window's bar had taken when it closed, in order of closing.
    std::vector<int> progressSteps;
    // Given the meter of each progress window opened, so a test can press Cancel.
    std::function<void(CProgressMeter&)> onProgressOpened;

    std::string ApplicationName() override { return "Kelvane"; }
    // The owner is a made-up address that must not be dereferenced; a test whose dialogs need a
    // real parent overrides this.
    wxWindow* MainWindow() override { return hasMainWindow ? Owner() : nullptr; }
    // Only the result is scripted; the rectangle stays as the caller had it.
    bool MainClientRect(wxRect*) override { return hasMainWindow; }
    int MessageBox(const std::string& text, const std::string& caption, long, wxWindow*) override
    {
        events.push_back("box[" + caption + "]: " + text);
        // With nothing queued the answer is wxOK, so a test that wants wxYES or wxNO has to queue
        // it.
        return Take(boxAnswers, wxOK);
    }
    void AddLogMessage(const std::string& text) override { events.push_back("log: " + text); }
    void RefreshAllViews() override
    {
        events.push_back("refresh");
        if (onRefresh)
            onRefresh();
    }
    void ShowStatusMessage(const std::string& text) override { events.push_back("status: " + text); }
    void PumpPendingMessages() override { }
    void ShowNewerVersionNotices() override { }
    bool IsScheduledUpdateMode() override { return scheduled; }
    void SetScheduledUpdateMode(bool running) override { scheduled = running; }
    bool IsActiveChartFrameMaximized() override { return false; }
    bool OpenWebBrowser(bool blockInput, const std::string& url) override
    {
        events.push_back(std::string(blockInput ? "blocked " : "") + "browser: " + url);
        return true;
    }
    void CloseWebBrowser() override { events.push_back("close browser"); }
    int OkCancelWithDontAskAgain(int, wxWindow*, const std::string& caption, const std::string& text, int bit,
        bool, const char*) override
    {
        // The bit is part of the event: caption "Update", bit 3 and text "Hi" give
        // "notice[Update,3]: Hi".
        events.push_back("notice[" + caption + "," + std::to_string(bit) + "]: " + text);
        return Take(noticeAnswers, 1);
    }
    // The folder goes both ways: what comes in is recorded as the starting point, and it is
    // replaced only when browseChooses is set.
    bool BrowseForFolder(wxWindow*, const std::string& title, std::string* folder) override
    {
        events.push_back("browse[" + title + "]: " + *folder);
        if (browseChooses)
            *folder = browseFolder;
        return browseChooses;
    }
    void OpenPreferencesAtPage(wxWindow*, int page) override
    {
        events.push_back("preferences: " + std::to_string(page));
    }
    void OpenFileWithShell(const std::string& path) override { events.push_back("open: " + path); }
    bool ShowCompanyInformation(const char* code, const char*, wxWindow*) override
    {
        events.push_back(std::string("information: ") + code);
        return true;
    }
    bool RunPulldock(const std::string& switchText) override
    {
        events.push_back("pulldock: " + switchText);
        return true;
    }
    // Both outputs are written even when createDialogOk is false, so the caller has to go by the
    // result. No event is recorded.
    bool AskCreateDatabaseFolder(wxWindow*, std::string* folder, bool* subfolders) override
    {
        *folder = createFolder;
        *subfolders = createSubfolders;
        return createDialogOk;
    }
    std::unique_ptr<DatabaseProgressWindow> OpenProgress(wxWindow*, const DatabaseProgressSpec& spec) override
    {
        progressSpecs.push_back(spec);
        auto window = std::make_unique<Window>(this);
        // Called before the window is handed over, so a test can cancel before the first step. The
        // meter belongs to the window and must not be used after it closes.
        if (onProgressOpened)
            onProgressOpened(window->Meter());
        return window;
    }

    // A stand-in owner: the drivers only pass it on.
    static wxWindow* Owner() { return reinterpret_cast<wxWindow*>(0x10); }

    bool Saw(const std::string& prefix) const
    {
        for (const std::string& event : events)
            if (event.rfind(prefix, 0) == 0)
                return true;
        return false;
    }

private:
    // Keeps a plain pointer to the host and writes to it on destruction, so the host must outlive
    // its progress windows.
    class Window : public DatabaseProgressWindow {
    public:
        explicit Window(FakeDatabaseHost* host)
            : m_host(host)
        {
            ++m_host->progressOpen;
        }
        ~Window() override
        {
            --m_host->progressOpen;
            // Taken in the destructor because the meter, and its count, go with the window.
            m_host->progressSteps.push_back(m_meter.StepCount());
        }
        CProgressMeter& Meter() override { return m_meter; }

    private:
        FakeDatabaseHost* m_host;
        CProgressMeter m_meter;
    };

    // Each answer is used once: a queue holding only wxNO gives wxNO, then the fallback from then
    // on.
    static int Take(std::deque<int>& answers, int fallback)
    {
        if (answers.empty())
            return fallback;
        int answer = answers.front();
        answers.pop_front();
        return answer;
    }
};
