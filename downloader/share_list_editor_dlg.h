#pragma once
// "Specify Securities to Download": the window of the securities list editor
// (CShareListEditor). The securities the master list offers on the left, the
// working list on the right; securities typed in by code and name can be tried
// with a test download and looked up on the web first.

#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/weakref.h>

#include "downloader/share_list_editor.h"

class CCodeLookupDlg;
class CDownloadRunHost;
class CListEditorDownloads;
class wxListBox;
class wxStaticText;
class wxTextCtrl;
struct QuoteRecord;

class CShareListEditorDlg : public wxDialog {
public:
    enum {
        AvailableId = 1024,
        OwnId = 1025,
        AddId = 1026,
        DeleteId = 1027,
        SelectAllAvailableId = 1028,
        SelectAllOwnId = 1029,
        AvailableCountId = 1030,
        OwnCountId = 1031,
        CodeId = 1037,
        NameId = 1038,
        AddTypedId = 1039,
        LookupId = 1042,
        DownloadId = 1045,
        TestDownloadId = 1046,
        HelpId = 1050,
    };

    // master may be null (nothing offered); the downloads and host outlive the window.
    CShareListEditorDlg(wxWindow* parent, const CNameTable* master, const std::string& workingListPath,
        CListEditorDownloads& downloads, CDownloadRunHost& host);
    ~CShareListEditorDlg() override;

    const CShareListEditor& Editor() const { return m_editor; }
    // Started to edit the list for the main program: Down&load hands over without asking.
    void SetEditingForMainProgram(bool forMainProgram) { m_forMainProgram = forMainProgram; }
    // The open code look-up, or null.
    CCodeLookupDlg* LookupWindow() const { return m_lookup.get(); }

    void AddSelected();
    void DeleteSelected();
    void AddTyped();
    void TestDownload();
    void DownloadSelected();
    void LookUpCode();
    void OnOK();
    void OnCancel();

private:
    void CreateControls();
    void FillOwnList();
    void ShowCounts();
    void UpdateTypedButtons();
    void UpdateOwnButtons();
    // Down&load's latest prices; the number fetched.
    int FetchLatestPrices(const std::vector<CShareListEditor::OwnRow>& rows);
    // Down&load's new codes into the working list file and the name table waiting for the main program.
    void KeepNewCodes(const std::vector<CShareListEditor::OwnRow>& rows);
    // The test download's latest price, handed to the update files.
    bool TestLatest(const std::string& code, const std::string& name, QuoteRecord* quote);
    std::string TypedCode() const;
    std::string TypedName() const;
    void Status(const std::string& text);
    bool Ask(const std::string& text, const char* caption);
    void Tell(const std::string& text, const char* caption);

    CShareListEditor m_editor;
    CListEditorDownloads& m_downloads;
    CDownloadRunHost& m_host;
    wxWeakRef<CCodeLookupDlg> m_lookup;
    bool m_downloading = false;
    bool m_forMainProgram = false;

    wxListBox* m_available = nullptr;
    wxListBox* m_own = nullptr;
    wxTextCtrl* m_code = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxStaticText* m_availableCount = nullptr;
    wxStaticText* m_ownCount = nullptr;
};
