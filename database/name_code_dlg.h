#pragma once
// "Input Name and Code": asks for a security's name and code (symbol). The QIF
// import presets the name and locks it to ask only for a code; a "Suggestions..."
// button can show a web page of codes for the name in the program's browser window.

#include <string>

#include <wx/dialog.h>

#include "foundation/dlg_showing_indicator.h"
#include "foundation/ui/window_position.h"

class wxButton;
class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

class CNameCodeDlg : public wxDialog {
public:
    enum { NameId = 1268, CodeId = 1269, AlternativeSourceId = 1039, SuggestionsId = 1469, PromptId = 1474 };

    explicit CNameCodeDlg(wxWindow* parent);

    void SetSecurityName(const char* name, bool locked);
    void SetPrompt(const char* text);
    void SetCaption(const char* text);
    void SetShowSuggestions(bool show) { m_showSuggestions = show; }
    void SetSuggestionsDisabled(bool disabled) { m_suggestionsDisabled = disabled; }
    // wxWindow has GetName and SetName of its own.
    const std::string& GetSecurityName() const { return m_nameText; }
    const std::string& GetCode() const { return m_codeText; }

    int ShowModal() override;

private:
    void Prepare();
    void OnOK();
    void OnCancel();
    void OnSuggestions();

    wxTextCtrl* m_name = nullptr;
    wxTextCtrl* m_code = nullptr;
    wxStaticText* m_prompt = nullptr;
    wxButton* m_suggestions = nullptr;
    wxCheckBox* m_alternative = nullptr;
    std::string m_nameText;
    std::string m_codeText;
    std::string m_caption;
    std::string m_promptText;
    bool m_nameLocked = false;
    bool m_showSuggestions = false;
    bool m_suggestionsDisabled = false;
    CDlgShowingIndicator m_showing;
    CWindowPosition m_position;
};
