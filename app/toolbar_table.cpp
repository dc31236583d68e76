/*
 * Holds the main frame's toolbars as one constant table and finds a toolbar's place in it by id.
 * Each entry carries its buttons in order, so the table alone fixes which commands stand on which
 * bar and in what sequence. The lookup returns a position in this same table, so the order of the
 * entries matters to whoever uses that index. Toolbars are told apart by id and not by title,
 * since two entries have the title Indicators.
 */
#include "app/toolbar_table.h"

// The table is a local static: it is built on the first call, and later calls give the same
// object. It lasts until the program ends and is const, so a caller may keep the reference, or a
// pointer to an entry, without copying.
const std::vector<ToolBarInfo>& MainFrameToolBars()
{
    // A button may leave out its last fields, which then are null: Cascade windows has letters but
    // no art name. A separator is written as id 0 with a null tip, so code that walks the buttons
    // must test the id before it uses the texts. Main, for example, has six entries: five buttons
    // and one separator. Letters can repeat, as T does in Preferences and Add To Chart, so they do
    // not identify a command. The Williams entry has a percent sign in its tip and letters, so
    // these texts must not serve as printf formats.
    static const std::vector<ToolBarInfo> bars = {
        { 59392, "Main",
            { { 57601, "Open a chart from the database", "Op", "wxART_FILE_OPEN" }, { 32774, "Open a chart from a file", "OF", "wxART_FOLDER_OPEN" },
                { 57603, "Save the chart", "Sv", "wxART_FILE_SAVE" }, { 0, nullptr }, { 57607, "Print the chart", "Pr", "wxART_PRINT" },
                { 57609, "Print preview", "Pv", "document-print-preview" } } },
        { 59425, "Window",
            { { 32806, "Close all charts", "CA", "window-close" }, { 57650, "Cascade windows", "Cs" }, { 57651, "Tile horizontally", "TH" },
                { 57652, "Tile vertically", "TV" }, { 33060, "Activate the previous chart", "<", "wxART_GO_BACK" },
                { 32904, "Activate the next chart", ">", "wxART_GO_FORWARD" }, { 32955, "Window list", "WL", "wxART_LIST_VIEW" } } },
        { 59426, "Tools",
            { { 32812, "Portfolio manager", "PM" }, { 32925, "Alerts check", "Al" }, { 32912, "Do stop-loss checks", "SL" },
                { 32803, "Calculator", "Ca", "accessories-calculator" }, { 32817, "Notepad", "Np", "accessories-text-editor" }, { 32923, "Price look up", "PL", "wxART_FIND" },
                { 32908, "List curve data", "LD", "wxART_REPORT_VIEW" }, { 32909, "Displayed date range information", "Rng" },
                { 32959, "Detailed security list", "DL" }, { 32917, "Watch list", "WL" }, { 57667, "Help index", "?", "wxART_HELP_BOOK" },
                { 33021, "Further information", "i", "wxART_INFORMATION" }, { 33050, "Portfolios manager", "PS" } } },
        { 59427, "Data",
            { { 33022, "Edit the working list of securities", "EW", "wxART_EDIT" },
                { 33023, "Update the database with the latest data for the working list", "Up" },
                { 33018, "Run the data downloader (Pulldock)", "Run" }, { 32913, "Manual data input", "MI" },
                { 32894, "Update from local disc files", "UF", "wxART_HARDDISK" }, { 33039, "Update via the Citifeed account", "CF" },
                { 33049, "Edit the database", "ED", "wxART_DELETE" } } },
        { 59428, "Preferences",
            { { 32791, "Preferences", "Prf", "preferences-system" }, { 0, nullptr }, { 32777, "Log scale price axis", "T" }, { 32848, "Cross wire cursor", "+" },
                { 32842, "Show curve tips", "Tip" }, { 32849, "Specify the displayed date range", "DR" },
                { 32807, "Zoom extents", "ZE", "zoom-fit-best" }, { 32808, "Show key", "Key" }, { 32772, "Grid", "#" }, { 33061, "Bar chart", "Bar" },
                { 33067, "Japanese candlesticks", "CS" }, { 33068, "Line chart", "Ln" } } },
        { 59429, "Add To Chart",
            { { 32785, "Draw a line", "/" }, { 32892, "Draw a curve", "~" }, { 32792, "Moving average", "MA.." },
                { 32906, "Creates a moving average using the MA1 settings", "M1" },
                { 32905, "Creates a moving average using the MA2 settings", "M2" },
                { 32926, "Creates a moving average using the current settings", "MA" },
                { 32826, "Dynamic moving average", "DM" }, { 32873, "Add text", "T" }, { 32775, "Fill under curve", "Fil" },
                { 33042, "Volume", "Vol" }, { 33036, "Golden crosses", "GC" },
                { 33044, "Golden crosses using the current settings", "GC+" } } },
        { 59430, "Market Indicators",
            { { 32928, "Advance-decline line", "AD" }, { 32929, "Advance/decline ratio", "A/D" },
                { 32930, "Absolute breadth index", "ABI" }, { 32931, "Breadth thrust", "BT" },
                { 32932, "McClellan oscillator", "McO" }, { 32933, "McClellan summation index", "McS" },
                { 32934, "New highs - new lows", "H-L" }, { 32935, "New highs/lows ratio", "H/L" },
                { 32936, "New highs-lows cumulative", "HLC" }, { 32937, "STIX", "STX" },
                { 33057, "All database average curve", "Avg" } } },
        { 59431, "Indicators",
            { { 32938, "Displays the Coppock indicator using the current settings", "Cop" },
                { 32939, "Displays the Gap Curve using the current settings", "Gap" },
                { 32940, "Displays the MACD using the current settings", "MCD" },
                { 32941, "Displays the Meisels using the current settings", "Mei" },
                { 32942, "Displays the Momentum using the current settings", "Mom" },
                { 32943, "Displays the OBOS curve using the current settings", "OB" },
                { 33000, "Displays the Point and Figure dialog", "PF" },
                { 33001, "Displays the Price Relative Curve using the current settings", "PR" },
                { 33002, "Displays the ROC using the current settings", "ROC" },
                { 33003, "Displays the RSI using the current settings", "RSI" },
                { 33004, "Displays the Stochastics using the current settings", "Sto" },
                { 33005, "Displays the Standard Deviation using the current settings", "SD" },
                { 33006, "Displays the single increment curve using the current settings", "SI" },
                { 33007, "Displays the TRIX using the current settings", "TRX" },
                { 33009, "Displays the Volatiltiy using the current settings", "Vty" },
                { 33010, "Displays the Williams %R using the current settings", "%R" } } },
        { 33038, "Indicators", { { 33035, "Golden cross report", "GCR" } } },
    };
    return bars;
}

// Compares toolbar ids only, from the front: 59392 gives 0, 59426 gives 2 and 33038, the last
// entry, gives 8. A button's command id such as 57601 is not found and gives -1. Inserting or
// moving an entry changes the results for those behind it, so an index should not be stored where
// it outlives the program's run.
int ToolBarIndexOfId(int id)
{
    const auto& bars = MainFrameToolBars();
    for (std::size_t i = 0; i < bars.size(); ++i)
        if (bars[i].id == id)
            return static_cast<int>(i);
    // The caller must test for this before using the result as an index into the table.
    return -1;
}
