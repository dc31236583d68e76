#pragma once
// Yes-or-no questions asked as one or two check boxes under a title; OK keeps
// the ticks, Cancel, Escape and the close box leave the states as they came.

#include <string>
#include <vector>

#include <wx/dialog.h>

#include "foundation/dlg_showing_indicator.h"

class wxCheckBox;

class CCheckBoxDlg : public wxDialog {
public:
    enum { kFirstCheckId = 1039, kSecondCheckId = 1250 };

    struct Box {
        std::string text;
        bool checked;
    };

    CCheckBoxDlg(wxWindow* parent, const std::string& title, std::vector<Box> boxes);

    bool IsChecked(size_t box) const { return box < m_boxes.size() && m_boxes[box].checked; }

private:
    void OnOk(wxCommandEvent& event);

    CDlgShowingIndicator m_showing;
    std::vector<Box> m_boxes;
    std::vector<wxCheckBox*> m_checks;
};

class CSingleCheckDlg : public CCheckBoxDlg {
public:
    CSingleCheckDlg(wxWindow* parent, const std::string& title, const std::string& text, bool checked)
        : CCheckBoxDlg(parent, title, { { text, checked } })
    {
    }
    bool GetCheck() const { return IsChecked(0); }
};

class CDoubleCheckDlg : public CCheckBoxDlg {
public:
    CDoubleCheckDlg(wxWindow* parent, const std::string& title, const std::string& firstText, bool first,
        const std::string& secondText, bool second);

    bool GetFirstCheck() const { return IsChecked(0); }
    bool GetSecondCheck() const { return IsChecked(1); }

    // F1 opens this help page; without one, the help's index.
    std::string m_helpTopic;
};
