#pragma once
// The main program's command ids and private message ids. The numbers are the
// ones other programs post, the chart code posts, and the saved toolbar state
// stores, so they never change.

namespace cmd {

// File
constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int FileClose = 57602;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 57604;
constexpr int FilePrintSetup = 57606;
constexpr int FilePrint = 57607;
constexpr int FilePrintPreview = 57609;
constexpr int FileMruFirst = 57616;
constexpr int AppExit = 57665;
constexpr int OpenChartFromFile = 32774;
constexpr int ImportPortfolio = 33055;

// Window: the chart windows.
constexpr int WindowCloseAll = 32806;
constexpr int WindowCascade = 57650;
constexpr int WindowTileHorizontally = 57651;
constexpr int WindowTileVertically = 57652;
constexpr int WindowActivatePrevious = 33060;
constexpr int WindowActivateNext = 32904;
constexpr int WindowList = 32955;

// View: the toolbars and the status bar show or hide by their own ids.
constexpr int ViewStatusBar = 59393;
constexpr int ViewMainToolBar = 59392;
constexpr int ViewWindowBar = 59425;
constexpr int ViewToolsBar = 59426;
constexpr int ViewDataBar = 59427;
constexpr int ViewPreferencesBar = 59428;
constexpr int ViewAddToChartBar = 59429;
constexpr int ViewMarketIndicatorsBar = 59430;
constexpr int ViewIndicatorsBar = 59431;
constexpr int ViewDataAnalysisBar = 33038;
constexpr int Preferences = 32791;

// Data Analysis
constexpr int GoldenCrossReport = 33035;

// Tools
constexpr int AlertsCheck = 32925;
constexpr int Calculator = 32803;
constexpr int DetailedSecurityList = 32959;
constexpr int DisplayInactive = 32965;
constexpr int Explorer = 33016;
constexpr int StopLossCheck = 32912;
constexpr int GoToWebsite = 33015;
constexpr int MoveInactiveShares = 33017;
constexpr int Notepad = 32817;
constexpr int PortfolioManager = 32812;
constexpr int PortfoliosManager = 33050;
constexpr int PriceLookUp = 32923;
constexpr int WatchList = 32917;
constexpr int ShowMessageWindow = 33025;
constexpr int CodeLookup = 33027;

// The chart and market-indicator commands are charts/chart_command_ids.h.

// Data
constexpr int EditWorkingList = 33022;
constexpr int UpdateWorkingList = 33023;
constexpr int RunDownloader = 33018;
constexpr int UpdateFromLocalFiles = 32894;
constexpr int ManualDataInput = 32913;
constexpr int UpdateViaCitifeed = 33039;
constexpr int CreateDatabaseFromFiles = 33014;
constexpr int EditDatabase = 33049;
// The data report (the database's extent and its missing weekdays); an id of our own.
constexpr int DataReport = 33090;
constexpr int DataPreferences = 33043;
// Posted by the downloader when its update files are ready.
constexpr int UpdateFilesReady = 33019;

// Help
constexpr int HelpContents = 32910;
constexpr int HelpSearch = 33013;
constexpr int HelpIndex = 57667;
constexpr int ContactSupport = 33012;
constexpr int CheckForUpdates = 33048;
constexpr int About = 57664;

// Private messages to the main frame.
constexpr int MsgPortfolioManagerClosed = 32782;
constexpr int MsgTypeAhead = 32783;
constexpr int MsgWatchListClosed = 32784;
constexpr int MsgDetailedListClosed = 32785;
constexpr int MsgRecreateAdvanceDecline = 32791;
constexpr int MsgRecreateHighsLows = 32792;
constexpr int MsgNewChart = 32793;
constexpr int MsgPrintChart = 32794;
constexpr int MsgSaveChart = 32795;
constexpr int MsgWebBrowserClosed = 32796;
constexpr int MsgLogWindowClosed = 32797;
constexpr int MsgScheduledUpdate = 32798;
constexpr int MsgUpdatePortfolio = 32799;

// Sent to a chart view: update its security from the web.
constexpr int ChartUpdateFromWeb = 33026;
// The information page of the active chart's security.
constexpr int FurtherInformation = 33021;

// Status-bar pane ids, in pane order.
constexpr int PaneMessage = 0;
constexpr int PaneChartInfo = 59137;
constexpr int PaneChartValue = 103;
constexpr int PaneClock = 130;

} // namespace cmd
