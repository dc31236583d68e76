#include "app/toolbar_table.h"

const std::vector<ToolBarInfo>& MainFrameToolBars()
{
    static const std::vector<ToolBarInfo> bars = {
        { 59392, "Main",
            { { 57601, "Open a chart from the database" }, { 32774, "Open a chart from a file" },
                { 57603, "Save the chart" }, { 0, nullptr }, { 57607, "Print the chart" },
                { 57609, "Print preview" } } },
        { 59425, "Window",
            { { 32806, "New window" }, { 57650, "Cascade windows" }, { 57651, "Tile horizontally" },
                { 57652, "Tile vertically" }, { 33060, "Activate the previous chart" },
                { 32904, "Activate the next chart" }, { 32955, "Window list" } } },
        { 59426, "Tools",
            { { 32812, "Portfolio manager" }, { 32925, "Alerts check" }, { 32912, "Do stop-loss checks" },
                { 32803, "Calculator" }, { 32817, "Notepad" }, { 32923, "Price look up" },
                { 32908, "List curve data" }, { 32909, "Displayed date range information" },
                { 32959, "Detailed security list" }, { 32917, "Watch list" }, { 57667, "Help index" },
                { 33021, "Further information" }, { 33050, "Portfolios manager" } } },
        { 59427, "Data",
            { { 33022, "Edit the working list of securities" },
                { 33023, "Update the database with the latest data for the working list" },
                { 33018, "Run the data downloader (Pulldock)" }, { 32913, "Manual data input" },
                { 32894, "Update from local disc files" }, { 33039, "Update via the Citifeed account" },
                { 33049, "Edit the database" } } },
        { 59428, "Preferences",
            { { 32791, "Preferences" }, { 0, nullptr }, { 32777, "Add text" }, { 32848, "Cross wire cursor" },
                { 32842, "Show curve tips" }, { 32849, "Specify the displayed date range" },
                { 32807, "Zoom extents" }, { 32808, "Show key" }, { 32772, "Grid" }, { 33061, "Bar chart" },
                { 33067, "Japanese candlesticks" }, { 33068, "Line chart" } } },
        { 59429, "Add To Chart",
            { { 32785, "Add a curve" }, { 32892, "Draw a curve" }, { 32792, "Add a security's curve" },
                { 32906, "Creates a moving average using the MA1 settings" },
                { 32905, "Creates a moving average using the MA2 settings" },
                { 32926, "Creates a moving average using the current settings" },
                { 32826, "Dynamic moving average" }, { 32873, "Add text" }, { 32775, "Add a marker" },
                { 33042, "Volume" }, { 33036, "Golden crosses" },
                { 33044, "Golden crosses using the current settings" } } },
        { 59430, "Market Indicators",
            { { 32928, "Advance-decline line" }, { 32929, "Advance/decline ratio" },
                { 32930, "Absolute breadth index" }, { 32931, "Breadth thrust" },
                { 32932, "McClellan oscillator" }, { 32933, "McClellan summation index" },
                { 32934, "New highs - new lows" }, { 32935, "New highs/lows ratio" },
                { 32936, "New highs-lows cumulative" }, { 32937, "STIX" },
                { 33057, "All database average curve" } } },
        { 59431, "Indicators",
            { { 32938, "Displays the Coppock indicator using the current settings" },
                { 32939, "Displays the Gap Curve using the current settings" },
                { 32940, "Displays the MACD using the current settings" },
                { 32941, "Displays the Meisels using the current settings" },
                { 32942, "Displays the Momentum using the current settings" },
                { 32943, "Displays the OBOS curve using the current settings" },
                { 33000, "Displays the Point and Figure dialog" },
                { 33001, "Displays the Price Relative Curve using the current settings" },
                { 33002, "Displays the ROC using the current settings" },
                { 33003, "Displays the RSI using the current settings" },
                { 33004, "Displays the Stochastics using the current settings" },
                { 33005, "Displays the Standard Deviation using the current settings" },
                { 33006, "Displays the single increment curve using the current settings" },
                { 33007, "Displays the TRIX using the current settings" },
                { 33009, "Displays the Volatiltiy using the current settings" },
                { 33010, "Displays the Williams %R using the current settings" } } },
        { 33038, "Indicators", { { 33035, "Golden cross report" } } },
    };
    return bars;
}

int ToolBarIndexOfId(int id)
{
    const auto& bars = MainFrameToolBars();
    for (std::size_t i = 0; i < bars.size(); ++i)
        if (bars[i].id == id)
            return static_cast<int>(i);
    return -1;
}
