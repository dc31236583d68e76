#pragma once
// For the tests of work that must open no box. While a guard lives, a modal
// window that opens all the same is ended at once, as Cancel ends it, and
// named in a failure of the test at the guard's line: the test fails within
// its own limit, saying which box opened, instead of leaving the box waiting
// for a click that never comes. Header only: for the test programs that run
// windows.

#include <source_location>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

namespace testsupport {

class NoBoxGuard : public wxTimer {
public:
    explicit NoBoxGuard(std::source_location where = std::source_location::current())
        : m_where(where)
    {
        Start(kLookEveryMs);
    }
    ~NoBoxGuard() override
    {
        Stop();
        if (m_opened.empty())
            return;
        std::string named;
        for (const std::string& box : m_opened)
            named += "\n  [" + box + "]";
        ADD_FAILURE_AT(m_where.file_name(), static_cast<int>(m_where.line()))
            << m_opened.size() << " box(es) opened where none may:" << named;
    }
    NoBoxGuard(const NoBoxGuard&) = delete;
    NoBoxGuard& operator=(const NoBoxGuard&) = delete;

    // The boxes that opened so far, each as "caption: text".
    const std::vector<std::string>& Opened() const { return m_opened; }

    // Runs inside the loop of the box that opened last, which is the one to end.
    void Notify() override
    {
        wxDialog* newest = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                newest = dialog;
        if (newest == nullptr)
            return;
        m_opened.push_back(Describe(*newest));
        newest->EndModal(wxID_CANCEL);
    }

private:
    static constexpr int kLookEveryMs = 20;

    static std::string Describe(const wxDialog& dialog)
    {
        std::string text = dialog.GetTitle().utf8_string();
        if (const auto* box = dynamic_cast<const wxMessageDialogBase*>(&dialog))
            text += ": " + box->GetMessage().utf8_string();
        return text;
    }

    std::source_location m_where;
    std::vector<std::string> m_opened;
};

} // namespace testsupport
