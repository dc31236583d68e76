/*
 * Picks the help topic of an indicator's parameter window by its id: its own topic, none for
 * windows without help, and the index for the rest, new indicators included.
 */
#include "charts/indicator_help.h"

std::optional<std::string> IndicatorHelp(IndicatorId id)
{
    switch (id) {
    case IndicatorId::BestFitLine:
        return indicatorhelp::kBestFitLine;
    case IndicatorId::Coppock:
        return indicatorhelp::kCoppock;
    case IndicatorId::Ticks:
        return indicatorhelp::kTicks;
    case IndicatorId::Volume:
        return indicatorhelp::kVolume;
    case IndicatorId::BollingerBands:
    case IndicatorId::PriceEnvelopeBands:
    case IndicatorId::GapCurve:
    case IndicatorId::Stochastic:
    case IndicatorId::PointAndFigure:
        return std::nullopt;
    default:
        return indicatorhelp::kIndex;
    }
}
