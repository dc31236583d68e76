/*
 * Builds the menus that the main window and the chart windows have in common. Plain menus come
 * from lists of command ids and labels through one helper, while the File and View menus need more
 * than it offers: a recent-file submenu tied to the document manager, and items with check marks.
 * Nothing is kept here between calls, and the commands are carried out elsewhere; a menu only
 * sends their ids.
 */
#include "app/main_menus.h"

#include <initializer_list>

#include <wx/docview.h>
#include <wx/menu.h>

#include "app/command_ids.h"

namespace {

struct MenuItem {
    // 0 marks a separator, and the label is then not read and may be null.
    int id;
    const char* label;
};

// The menu is made with `new` and passes to the caller; once it is put in a menu bar or another
// menu, wxWidgets deletes it with its owner. FromAscii takes 7-bit text, so labels must stay
// within ASCII.
wxMenu* MakeMenu(std::initializer_list<MenuItem> items)
{
    auto* menu = new wxMenu;
    for (const MenuItem& item : items) {
        if (item.id == 0)
            menu->AppendSeparator();
        else
            menu->Append(item.id, wxString::FromAscii(item.label));
    }
    return menu;
}

wxMenu* MakeFileMenu(wxDocManager* manager)
{
    // In a label, wxWidgets takes the letter after & as the keyboard mnemonic and the text after
    // the tab as the shortcut: "&Close\tCtrl+W" shows Close and answers to Ctrl+W.
    auto* file = MakeMenu({ { cmd::FileOpen, "&Open Chart From Database...\tCtrl+O" },
        { cmd::OpenChartFromFile, "Open Chart From &File..." }, { cmd::FileClose, "&Close\tCtrl+W" },
        { cmd::FileSave, "&Save\tCtrl+S" }, { cmd::FileSaveAs, "Save &As..." }, { 0, nullptr },
        { cmd::ImportPortfolio, "Import Portfolio..." }, { 0, nullptr }, { cmd::FilePrint, "&Print...\tCtrl+P" },
        { cmd::FilePrintPreview, "Print Pre&view" }, { cmd::FilePrintSetup, "P&rint Setup..." } });
    auto* recent = new wxMenu;
    // The File menu owns the submenu from here on; `recent` stays valid for the calls below.
    // Without a manager the submenu is there but empty.
    file->AppendSubMenu(recent, "Recent File");
    file->AppendSeparator();
    file->Append(cmd::AppExit, "E&xit");
    // Every window's File menu, the main one and each chart's, shows the one list:
    // a menu made after files were listed starts with all of them.
    if (manager) {
        // The first call registers the submenu for files opened later, the second fills this
        // submenu alone with those already listed. Doing only the first would leave a chart's menu
        // without the earlier files.
        manager->FileHistoryUseMenu(recent);
        manager->FileHistoryAddFilesToMenu(recent);
    }
    return file;
}

wxMenu* MakeViewMenu()
{
    auto* view = new wxMenu;
    view->AppendCheckItem(cmd::ViewStatusBar, "&Status Bar");
    // MakeMenu appends plain items, which cannot show a check mark, so these toolbar switches are
    // added one by one.
    for (const MenuItem& item : { MenuItem { cmd::ViewAddToChartBar, "Add To Chart Toolbar" },
             MenuItem { cmd::ViewDataBar, "&Data Toolbar" },
             MenuItem { cmd::ViewMarketIndicatorsBar, "&Market Indicators Toolbar" },
             MenuItem { cmd::ViewPreferencesBar, "Preferences Toolbar" },
             MenuItem { cmd::ViewMainToolBar, "&Toolbar" }, MenuItem { cmd::ViewToolsBar, "T&ools Toolbar" },
             MenuItem { cmd::ViewWindowBar, "&Window Toolbar" },
             MenuItem { cmd::ViewDataAnalysisBar, "Data Anal&ysis Toolbar" } })
        view->AppendCheckItem(item.id, item.label);
    view->AppendSeparator();
    view->Append(cmd::Preferences, "&Preferences...");
    return view;
}

} // namespace

wxMenu* MakeMainMenu(SharedMenu which, wxDocManager* manager)
{
    // Each call makes a new menu, because a wxMenu can belong to only one menu bar at a time. Only
    // the File menu uses `manager`.
    switch (which) {
    case SharedMenu::File:
        return MakeFileMenu(manager);
    case SharedMenu::View:
        return MakeViewMenu();
    case SharedMenu::DataAnalysis:
        return MakeMenu({ { cmd::GoldenCrossReport, "Golden Cross Report" } });
    case SharedMenu::Tools:
        return MakeMenu({ { cmd::AlertsCheck, "&Alerts Check" }, { cmd::Calculator, "&Calculator" },
            { cmd::DetailedSecurityList, "&Detailed Security List" },
            { cmd::DisplayInactive, "Display List of no &Longer Active..." }, { cmd::Explorer, "&Explorer" },
            { cmd::StopLossCheck, "Do &Stop-loss Checks" }, { cmd::GoToWebsite, "Go To Kelvane Website..." },
            { cmd::MoveInactiveShares, "Move no Longer Active Shares to Separate Database" },
            { cmd::Notepad, "&Notepad" }, { cmd::PortfolioManager, "&Portfolio Manager" },
            { cmd::PortfoliosManager, "P&ortfolios Manager" }, { cmd::PriceLookUp, "Price Look &Up" },
            { cmd::WatchList, "&Watch List" }, { cmd::ShowMessageWindow, "Show &Message Window" },
            { cmd::CodeLookup, "Code (symbol) Lookup" } });
    case SharedMenu::Data:
        return MakeMenu({ { cmd::EditWorkingList, "&Edit Working List of Securities..." },
            { cmd::UpdateWorkingList, "Update Database with Latest Data for Working List..." },
            { cmd::RunDownloader, "Run the Data Downloader (Pulldock)" },
            { cmd::UpdateFromLocalFiles,
                "&Update from Local Disc Files (files that are already in the data/update folder)..." },
            { cmd::ManualDataInput, "Manual Data Input..." },
            { cmd::UpdateViaCitifeed, "Update Database Via Citifeed Account" },
            { cmd::CreateDatabaseFromFiles, "Create Database from Files..." },
            { cmd::EditDatabase, "Edit Database..." }, { cmd::DataReport, "Data &Report" },
            { cmd::DataPreferences, "Data Preferences..." } });
    case SharedMenu::Window:
        return MakeMenu({ { cmd::WindowCloseAll, "Close &All" }, { cmd::WindowCascade, "&Cascade" },
            { cmd::WindowTileHorizontally, "Tile &Horizontally" },
            { cmd::WindowTileVertically, "Tile &Vertically" }, { 0, nullptr },
            { cmd::WindowActivatePrevious, "Activate &Previous" }, { cmd::WindowActivateNext, "Activate &Next" },
            { cmd::WindowList, "&Window List..." } });
    case SharedMenu::Help:
        return MakeMenu({ { cmd::HelpContents, "&Contents" }, { cmd::HelpSearch, "&Search..." },
            { cmd::HelpIndex, "&Index..." }, { cmd::ContactSupport, "Contact S&upport..." },
            { cmd::CheckForUpdates, "Check For Software Updates..." }, { cmd::About, "&About Kelvane..." } });
    }
    // Reached only for a value without a case above, so a caller adding one to SharedMenu must add
    // its case here or get null.
    return nullptr;
}
