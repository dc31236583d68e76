#pragma once
// The modeless "Watch List" window: the entries of a watch list with their
// latest prices and alerts, added and changed through "Define Alert", deleted
// after a question, shown on a chart with their alert, and saved to the list's
// file on OK. A close that cannot ask keeps the changes beside the file for its
// next opening. One is open at a time; the main frame makes it.

#include <functional>
#include <string>

#include <wx/dialog.h>

#include "foundation/dlg_showing_indicator.h"
#include "foundation/file_read_guard.h"
#include "monitoring/watch_list.h"

class CCustomListCtrlWatchList;
class wxButton;
class wxCloseEvent;
class wxStaticText;

class CWatchListDlg : public wxDialog {
public:
    enum {
        kListId = 1000,
        kDeleteId = 1311,
        kDisplayChartId = 1312,
        kAddId = 1313,
        kModifyId = 1322,
        kLatestDateId = 1331,
        kEmailAlertsId = 1401,
        kMenuDisplayChartId = 32918,
        kMenuDeleteId = 32919,
        kMenuModifyId = 32920,
    };

    explicit CWatchListDlg(wxWindow* parent);

    // Before Create: the list to show, in place of the default one. A file that
    // is no watch list, or a damaged one, is told about when the window opens.
    void LoadWatchList(const char* file);
    // Makes and fills the window; false when it cannot be made.
    bool Create();
    // Called once, when the window goes.
    void SetClosedCallback(std::function<void()> closed) { m_closed = std::move(closed); }
    bool Destroy() override;

    const CWatchList& GetWatchList() const { return m_list; }
    CCustomListCtrlWatchList* GetList() const { return m_listCtrl; }
    bool IsChanged() const { return m_changed; }

    // What the buttons do; the ones for an entry act on the selected row.
    void AddEntry();
    void ModifySelected();
    void DeleteSelected();
    void DisplaySelectedChart();
    // OK: saves the list and closes; a failed save is told and the window stays.
    // A file changed by another program since it was read is replaced only when
    // the user says so (or the list goes to another file).
    bool SaveAndClose();
    // For a close that can neither save nor ask (the program told to quit):
    // the changes go to a copy beside the list's file (shell/kept_changes.h),
    // offered when the window next opens on it. False when they could not be kept.
    bool KeepUnsavedChanges();

private:
    void CreateControls();
    void PlaceWindow();
    void FillList();
    void UpdateButtons();
    void UpdateAlertColumnWidth();
    void ShowLatestDataDate();
    void ShowRowMenu();
    // The load's outcome as a message, when it needs one.
    void TellLoadProblem();
    // The file OK saves to: the list's own, else the default list's; empty without either.
    std::string TargetPath() const;
    // Where OK saves: the target, another file the user chose, or empty when
    // the save is cancelled. A target that changed since it was read asks
    // first; one the window could not read is never written over.
    std::string ConfirmTarget(const std::string& target);
    std::string AskSaveAs(const std::string& beside);
    // Where a list saved under another name went, and how it comes into use.
    void TellSavedElsewhere(const std::string& path);
    // Changes kept at a close that could not ask: restored as unsaved changes,
    // discarded, or left for later.
    void OfferKeptChanges();
    // The kept copy goes once what it held is saved or given up.
    void DropKeptCopy();
    void OnClose(wxCloseEvent& event);
    void StorePosition() const;
    const CWatchRecord* SelectedEntry() const;

    wxWindow* m_parent;
    CDlgShowingIndicator m_showing;
    CWatchList m_list;
    WatchListLoad m_loadResult = WatchListLoad::Loaded;
    std::string m_loadPath;
    // A file that is there but was not read (no watch list, or not readable): never saved over.
    std::string m_unreadPath;
    bool m_changed = false;
    // The copy of kept changes that the window holds as well; empty when none.
    std::string m_keptCopy;
    // The list's file as the window read it: OK over a file another program has
    // changed since asks first.
    FileReadGuard m_readGuard;
    std::function<void()> m_closed;
    CCustomListCtrlWatchList* m_listCtrl = nullptr;
    wxButton* m_modify = nullptr;
    wxButton* m_delete = nullptr;
    wxButton* m_displayChart = nullptr;
    wxStaticText* m_latestDate = nullptr;
};
