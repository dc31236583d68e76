#pragma once
// The code (symbol) look-up: a small dialog that shows, in the program's browser
// window, the search page for a security's name or the quote page of a code.
// The downloader's variant is modeless, with a name and a code look-up and the
// country choices "UK" and "ANY"; the main program's is modal, with a name
// look-up only and the choices "UK" and "US", and tests the maker's site first.

#include <string>

#include <wx/dialog.h>

#include "web/code_lookup.h"

class wxButton;
class wxChoice;
class wxTextCtrl;

class CCodeLookupDlg : public wxDialog {
public:
    enum class Variant { Downloader, MainProgram };
    enum {
        NameId = 1417,
        CountryId = 1418,
        LookupNameId = 1419,
        CodeId = 1048,
        LookupCodeId = 1049,
    };

    CCodeLookupDlg(wxWindow* parent, Variant variant, CodeLookupContext context, const std::string& name = {},
        const std::string& code = {});

    void LookupName();
    void LookupCode();

private:
    void UpdateButtons();
    void ShowFailure(const std::string& problem);
    void OnCancel();

    Variant m_variant;
    CodeLookupContext m_context;
    wxTextCtrl* m_name = nullptr;
    wxChoice* m_country = nullptr;
    wxButton* m_lookupName = nullptr;
    wxTextCtrl* m_code = nullptr;
    wxButton* m_lookupCode = nullptr;
};
