#pragma once
// The chart window's command ids: its menu bar, its right-click menus and the
// toolbar buttons that act on the active chart. The numbers are the ones the
// saved toolbar state and the main frame's toolbars use, so they never change.
// Several equal private message numbers of the view (32773, 32774, 32777,
// 32793-32795): those messages are direct calls of the view, never menu events.

namespace chartcmd {

// The range the view's indicator handler is bound to, and the per-pane
// "Delete Indicator" items (id = kDeletePaneFirst + pane index).
constexpr int kIndicatorFirst = 32771;
constexpr int kIndicatorLast = 32900;
constexpr int kDeletePaneFirst = 40000;
constexpr int kDeletePaneLast = 41000;

// Display switches and tools.
constexpr int Font = 32771;
constexpr int Grid = 32772;
constexpr int BackgroundColour = 32773;
constexpr int FillUnderCurve = 32775;
constexpr int LogScale = 32777;
constexpr int DrawLine = 32785;
constexpr int DrawCurve = 32892;
constexpr int AddText = 32873;
constexpr int DeleteAllIndicators = 32788;
constexpr int DeletePane = 32890;
constexpr int HideKey = 32891;
constexpr int ShowKey = 32808;
constexpr int ShowCurveTips = 32842;
constexpr int CrossWire = 32848;
constexpr int ZoomExtents = 32807;
constexpr int DisplayedDateRange = 32849;
constexpr int Preferences = 32791;
constexpr int CloseChart = 32900;
constexpr int Calculator = 32803;
constexpr int Notepad = 32817;
constexpr int PortfolioManager = 32812;

// Pane indicators with their dialogs.
constexpr int RSI = 32784;
constexpr int Momentum = 32795;
constexpr int Meisels = 32796;
constexpr int ROC = 32797;
constexpr int Volatility = 32829;
constexpr int StdDeviation = 32835;
constexpr int WilliamsPercentR = 32865;
constexpr int OBOS = 32801;
constexpr int Stochastic = 32802;
constexpr int MACD = 32798;
constexpr int Trix = 32867;
constexpr int GapCurve = 32782;
constexpr int PointAndFigure = 32828;
constexpr int PriceRelative = 32799;
constexpr int Coppock = 32832;
constexpr int Ticks = 32866;
constexpr int Volume = 33042;

// Main-chart curves.
constexpr int MovingAverage = 32792;
constexpr int CentredAverage = 32793;
constexpr int BollingerBands = 32830;
constexpr int PriceEnvelopeBands = 32831;
constexpr int BestFitLine = 32794;
constexpr int OtherEquity = 32783;
constexpr int DynamicMovingAverage = 32826;
constexpr int GoldenCrosses = 33036;
constexpr int QuickGoldenCrosses = 33044;

// Market indicators: with the colour dialog, and the quick toolbar commands.
constexpr int AdvanceDeclineLine = 32833;
constexpr int AdvanceDeclineRatio = 32837;
constexpr int AbsoluteBreadthIndex = 32847;
constexpr int BreadthThrust = 32868;
constexpr int McClellanOscillator = 32841;
constexpr int McClellanSummation = 32844;
constexpr int NewHighsMinusLows = 32836;
constexpr int NewHighsLowsRatio = 32838;
constexpr int NewHighsLowsCumulative = 32839;
constexpr int NewHighs = 32845;
constexpr int NewLows = 32846;
constexpr int Stix = 32869;
constexpr int AllDatabaseAverage = 33057;
constexpr int QuickAdvanceDeclineLine = 32928;
constexpr int QuickAdvanceDeclineRatio = 32929;
constexpr int QuickAbsoluteBreadthIndex = 32930;
constexpr int QuickBreadthThrust = 32931;
constexpr int QuickMcClellanOscillator = 32932;
constexpr int QuickMcClellanSummation = 32933;
constexpr int QuickNewHighsMinusLows = 32934;
constexpr int QuickNewHighsLowsRatio = 32935;
constexpr int QuickNewHighsLowsCumulative = 32936;
constexpr int QuickStix = 32937;

// Quick indicator commands "using the current settings".
constexpr int QuickMovingAverage = 32926;
constexpr int QuickMovingAverage1 = 32906;
constexpr int QuickMovingAverage2 = 32905;
constexpr int QuickCoppock = 32938;
constexpr int QuickGapCurve = 32939;
constexpr int QuickMACD = 32940;
constexpr int QuickMeisels = 32941;
constexpr int QuickMomentum = 32942;
constexpr int QuickOBOS = 32943;
constexpr int QuickPointAndFigure = 33000;
constexpr int QuickPriceRelative = 33001;
constexpr int QuickROC = 33002;
constexpr int QuickRSI = 33003;
constexpr int QuickStochastics = 33004;
constexpr int QuickStdDeviation = 33005;
constexpr int QuickTicks = 33006;
constexpr int QuickTrix = 33007;
constexpr int QuickVolatility = 33009;
constexpr int QuickWilliamsPercentR = 33010;

// Curve, text and pane commands of the right-click menus and the Edit menu.
constexpr int EditDelete = 32810;
constexpr int DeleteCurve = 31785;
constexpr int CurveProperties = 31786;
constexpr int CopyCurve = 32895;
constexpr int PasteCurve = 32896;
constexpr int CurveInSeparateChart = 32903;
constexpr int DisplayCurveData = 32907;
constexpr int ListCurveData = 32908;
constexpr int CurveRangeInformation = 32909;
constexpr int PaneInSeparateChart = 32916;
constexpr int DeleteText = 32877;
constexpr int ModifyText = 32878;
constexpr int HideCurve = 32963;
constexpr int ShowHiddenCurves = 32964;

// View window commands.
constexpr int InitialViewPosition = 32898;
constexpr int Maximize = 32901;
constexpr int Restore = 32902;
constexpr int LatestData = 33026;
constexpr int FurtherInformation = 33021;
constexpr int BarChart = 33061;
constexpr int Candlesticks = 33067;
constexpr int LineChart = 33068;

} // namespace chartcmd
