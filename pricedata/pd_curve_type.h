#pragma once
// The kinds of curve: the chart chooses its drawing by these numbers and they are
// stored in chart files, so the values never change.

enum PDCurveType : int {
    PDCT_UNDEFINED = 0,
    PDCT_PRICE = 1, // a security's daily closing prices
    PDCT_MOVING_AVERAGE = 2,
    PDCT_LINWTD_MOVING_AVERAGE = 3,
    PDCT_EXPWTD_MOVING_AVERAGE = 4,
    PDCT_RSI = 6,
    PDCT_OBOS = 7,
    PDCT_LEAST_SQUARES = 8, // straight line
    PDCT_MOMENTUM = 9, // drawn with a zero line
    PDCT_MEISELS = 10,
    PDCT_ROC = 11, // drawn with a zero line
    PDCT_MACD = 12, // drawn with a zero line
    PDCT_HORIZONTAL_LINE = 13,
    PDCT_STOCHASTIC = 14,
    PDCT_WILLIAMS_R = 15,
    PDCT_VOLATILITY = 16,
    PDCT_GAP = 17, // histogram
    PDCT_STD_DEVIATION = 18,
    PDCT_COPPOCK = 19, // drawn with a zero line
    PDCT_PRICE_RELATIVE = 20,
    PDCT_TRIX = 21,
    PDCT_POINT_AND_FIGURE = 22,
    PDCT_PF_MOVING_AVERAGE = 23,
    PDCT_SIGNAL = 24, // a signal line related to MACD, TRIX or %K
    PDCT_BOLLINGER_BANDS = 25, // the key does not list its related bands
    PDCT_ENVELOPE_BANDS = 26, // likewise
    PDCT_BAND = 27, // a band related to one of the two above
    PDCT_DRAWN_LINE = 29, // a line the user drew
    PDCT_STOP_LOSS_LINE = 34,
    PDCT_VERTICAL_LINE = 35,
    PDCT_TICKS = 43,
    PDCT_FREEHAND = 52,
    PDCT_PORTFOLIO_VALUE = 53,
    PDCT_OTHER_SECURITY = 54,
    PDCT_STEP = 59,
    PDCT_HOLDING = 60,
    PDCT_CHART_ALL = 61,
    PDCT_GOLDEN_CROSS_BUYS = 62,
    PDCT_GOLDEN_CROSS_SELLS = 63,
    PDCT_VOLUME = 64,
    // Market-breadth curves of the whole database, in the order of BreadthCurve:
    // the advance/decline family, then the new highs/lows family.
    PDCT_ADVANCE_DECLINE_LINE = 70,
    PDCT_ADVANCE_DECLINE_RATIO = 71,
    PDCT_MCCLELLAN_OSCILLATOR = 72,
    PDCT_MCCLELLAN_SUMMATION_INDEX = 73,
    PDCT_ABSOLUTE_BREADTH_INDEX = 74,
    PDCT_BREADTH_THRUST = 75,
    PDCT_STIX = 76,
    PDCT_HIGHS_LOWS = 77,
    PDCT_HIGHS_LOWS_RATIO = 78,
    PDCT_HIGHS_LOWS_CUMULATIVE = 79,
    PDCT_NEW_HIGHS = 80,
    PDCT_NEW_LOWS = 81,
    PDCT_ALL_DATABASE_AVERAGE = 82,
};
