// Computes an indicator again from its recipe, on a fresh base curve.
#include <cmath>
#include <memory>

#include "pricedata/cpdcurve.h"

// Calls on `base` the curve function that `r.member` names, with the recipe's numbers and dates as
// arguments. This curve itself supplies only the colours for MACD and stochastic; all prices come
// from `base`. The order of `params` differs from one case to the next, so an index must match
// what the recipe holds for that member.
CPDCurve* CPDCurve::Rebuild(const PDCurveRecipe& r, const CPDCurve& base) const
{
    // A recipe read from a file may hold anything; out-of-range numbers fail the
    // members' own checks as -1.
    auto p = [&r](int i) {
        double v = r.params[i];
        // The bound is tested before the cast because a double beyond int's range has no defined
        // conversion. The cast drops the fraction: 14.9 gives 14, while NaN or 1e9 gives -1.
        return std::isfinite(v) && std::fabs(v) < 1e9 ? static_cast<int>(v) : -1;
    };
    const int s = r.startDate, e = r.endDate;
    switch (r.member) {
    case PDCT_MOVING_AVERAGE:
        return base.MovingAverage(p(0), p(1), s, e);
    case PDCT_LINWTD_MOVING_AVERAGE:
        return base.LinWtdMovingAverage(p(0), p(1), s, e);
    case PDCT_EXPWTD_MOVING_AVERAGE:
        return base.ExpWtdMovingAverage(p(0), p(1), s, e, p(2) != 0);
    case PDCT_OBOS:
        return base.OBOSCurve(p(0), static_cast<PDCurveType>(p(1)), s, e);
    case PDCT_GAP:
        return base.GapCurve(p(0), p(1));
    case PDCT_RSI:
        return base.RSICurve(p(0), s, e);
    case PDCT_MOMENTUM:
        return base.MomentumCurve(p(0), s, e);
    case PDCT_ROC:
        return base.ROCCurve(p(0), s, e, p(1) != 0);
    case PDCT_MEISELS:
        return base.MeiselsCurve(p(0), s, e);
    case PDCT_WILLIAMS_R:
        return base.WilliamsPercentR(p(0), s, e);
    case PDCT_STD_DEVIATION:
        return base.StdDeviation(p(0), s, e);
    case PDCT_VOLATILITY:
        return base.Volatility(p(0), s, e);
    case PDCT_COPPOCK:
        return base.CoppockCurve(s, e);
    case PDCT_TICKS:
        return base.Ticks(s, e);
    case PDCT_MACD:
        // The second colour is that of the related curve, or 0 when this curve has none.
        return base.MACD(p(0), p(1), p(2), m_colour, m_related ? m_related->m_colour : 0, s, e);
    case PDCT_STOCHASTIC:
        return base.StochasticCurve(p(0), p(1), p(2), static_cast<PDCurveType>(p(3)), m_colour,
            m_related ? m_related->m_colour : 0, s, e);
    case PDCT_TRIX:
        return base.Trix(p(0), p(1), s, e);
    case PDCT_BOLLINGER_BANDS:
        // `params[2]` is handed on as a double, since `p` would cut a value such as 2.5 to 2.
        return base.BollingerBands(p(0), p(1), r.params[2], p(3), p(4) != 0, s, e);
    case PDCT_ENVELOPE_BANDS:
        return base.PriceEnvelopeBands(p(0), p(1), r.params[2], p(3), p(4) != 0, s, e);
    case PDCT_LEAST_SQUARES:
        return base.LeastSquaresCurveInt(s, e);
    case PDCT_HORIZONTAL_LINE:
        return base.HorizontalLine(r.params[0]);
    case PDCT_STOP_LOSS_LINE:
        return base.StopLossLine(r.params[0]);
    case PDCT_POINT_AND_FIGURE:
        return base.PointAndFigure(r.params[0], p(1), s, e);
    case PDCT_PF_MOVING_AVERAGE: {
        // A base that is already point and figure is averaged as it stands. For any other base the
        // columns are built first, from `params[3]` and `params[4]`.
        if (base.m_recipe.member == PDCT_POINT_AND_FIGURE)
            return base.PointAndFigureMovingAverage(p(0), p(1), p(2));
        // The columns are needed only for this average; the unique_ptr deletes them on return.
        std::unique_ptr<CPDCurve> columns(base.PointAndFigure(r.params[3], p(4), s, e));
        return columns ? columns->PointAndFigureMovingAverage(p(0), p(1), p(2)) : nullptr;
    }
    default:
        // A price relative needs the other security too; the caller keeps the old curve.
        return nullptr;
    }
}
