/*
 * Keeps the state of an alert while it is being defined: the security, a private copy of the
 * alert, the chosen kind, the name text and the flags for the controls. SelectKind changes the
 * kind and returns true when the caller has to go on to RunParameters, which asks its questions
 * through the given asker and creates or updates the alert. Accept comes last and puts the kind
 * and name into the alert. The entry given to the constructor is only read, so the results have to
 * be fetched through the getters.
 */
#include "monitoring/watch_record_editor.h"

#include <cmath>

#include "monitoring/watch_record.h"

namespace {

constexpr const char* kAverageTitle = "Define Moving Average";

// A stored period as the questions show it, or the default when it is not above 0.
int PeriodOr(double stored, int fallback)
{
    // The fraction is cut off before the test: 20.9 gives 20, while 0.5 gives 0 and so the
    // fallback.
    const int period = static_cast<int>(std::trunc(stored));
    return period > 0 ? period : fallback;
}

} // namespace

WatchRecordEditor::WatchRecordEditor(const CWatchRecord& entry)
{
    // Comes first, since the flags below depend on HasSecurity and an entry without a usable alert
    // returns early with just its security set.
    SetSecurity(entry.GetName(), entry.GetCode());
    const CPriceAlert* alert = entry.GetAlert();
    // A kind the type list does not hold is no alert the dialog can show.
    if (!alert || alert->GetKind() <= PriceAlertNone || alert->GetKind() > PriceAlertLatestPrice)
        return;
    m_alert = alert->Clone();
    m_selectedKind = alert->GetKind();
    m_nameText = alert->GetName() ? alert->GetName() : "";
    m_parametersEnabled = HasSecurity();
    m_nameEnabled = HasSecurity();
}

void WatchRecordEditor::SetSecurity(const std::string& name, const std::string& code)
{
    // An incomplete pair keeps the security chosen before.
    if (name.empty() || code.empty())
        return;
    m_name = name;
    m_code = code;
    m_okEnabled = true;
}

int WatchRecordEditor::DirectionOf(int kind)
{
    switch (kind) {
    case PriceAlertAbovePrice:
    case PriceAlertPriceAboveAverage:
        return PriceAlertAbove;
    case PriceAlertBelowPrice:
    case PriceAlertPriceBelowAverage:
        return PriceAlertBelow;
    // The kinds that compare two averages or report the latest price have no direction.
    default:
        return PriceAlertUnused;
    }
}

bool WatchRecordEditor::SelectKind(int kind)
{
    if (kind < PriceAlertNone || kind > PriceAlertLatestPrice)
        return false;
    m_selectedKind = kind;
    if (kind == PriceAlertNone) {
        // Choosing "None" drops the alert with its parameters, so a kind chosen afterwards has to
        // ask for them again.
        m_alert.reset();
        m_nameText.clear();
        m_parametersEnabled = false;
        m_nameEnabled = false;
        m_okEnabled = HasSecurity();
        return false;
    }
    m_parametersEnabled = true;
    if (!m_alert) {
        // OK goes off here and comes back when RunParameters completes, so a cancelled question
        // does not turn it on.
        m_okEnabled = false;
        return true;
    }
    // The value and the averages stay: an "Above Price" level becomes the period.
    m_alert->SetKind(kind);
    // The direction follows from the kind, so the two change together. The default name then
    // replaces the text in the name field, even one the user typed.
    m_alert->SetDirection(DirectionOf(kind));
    ShowDefaultName();
    return false;
}

// The questions work on local values, and AlertOfSelectedKind is called only after they are
// answered. A cancel therefore leaves the alert, or its absence, as it was.
void WatchRecordEditor::RunParameters(AlertParameterAsker& asker)
{
    const double value = m_alert ? m_alert->GetValue() : 0;
    const int type1 = m_alert ? m_alert->GetMA1Type() : 0;
    switch (m_selectedKind) {
    case PriceAlertAbovePrice:
    case PriceAlertBelowPrice: {
        double level = value;
        if (!asker.AskLevel(m_selectedKind == PriceAlertAbovePrice
                    ? "Alert will be given when the price is at or above this value"
                    : "Alert will be given when the price is at or below this value",
                &level))
            return;
        AlertOfSelectedKind().SetValue(level);
        break;
    }
    case PriceAlertPriceAboveAverage:
    case PriceAlertPriceBelowAverage: {
        // The same stored value serves as price level and as period: a level of 35.75 is offered
        // as 35 days, and a new alert's 0 as 20.
        int period = PeriodOr(value, 20);
        int type = type1;
        if (!asker.AskAverage(kAverageTitle,
                m_selectedKind == PriceAlertPriceAboveAverage
                    ? "Alert when price curve is above this moving average"
                    : "Alert when price curve is below this moving average",
                &period, &type))
            return;
        CPriceAlert& alert = AlertOfSelectedKind();
        alert.SetValue(period);
        alert.SetMA1Type(type);
        break;
    }
    case PriceAlertAverageAboveAverage: {
        const char* explanation = "Alert when moving average 1 is above moving average 2";
        int period1 = PeriodOr(value, 20);
        int period2 = PeriodOr(m_alert ? m_alert->GetMA2Period() : 0, 40);
        int type2 = m_alert ? m_alert->GetMA2Type() : 0;
        int first = type1;
        // A cancel at the first question skips the second, and a cancel at the second also
        // discards the first answer.
        if (!asker.AskAverage("Define Moving Average 1", explanation, &period1, &first)
            || !asker.AskAverage("Define Moving Average 2", explanation, &period2, &type2))
            return;
        CPriceAlert& alert = AlertOfSelectedKind();
        alert.SetValue(period1);
        alert.SetMA1Type(first);
        alert.SetMA2Period(period2);
        alert.SetMA2Type(type2);
        break;
    }
    case PriceAlertLatestPrice:
        // This kind asks nothing, so a level or period left from another kind is cleared.
        AlertOfSelectedKind().SetValue(0);
        break;
    default:
        return;
    }
    ShowDefaultName();
    m_nameEnabled = true;
    m_okEnabled = true;
}

WatchRecordEditor::Acceptance WatchRecordEditor::Accept()
{
    if (!HasSecurity())
        return Acceptance::NoSecurity;
    // A kind is chosen but its parameters were never answered, for example after a cancelled
    // question.
    if (m_selectedKind != PriceAlertNone && !m_alert)
        return Acceptance::Incomplete;
    if (m_alert) {
        m_alert->SetKind(m_selectedKind);
        m_alert->SetName(m_nameText.c_str());
        // The returned text is not needed here; the call is made so that the alert itself gets its
        // default name.
        if (!m_alert->GetName())
            m_alert->GetDefaultName();
    }
    return Acceptance::Accepted;
}

CPriceAlert& WatchRecordEditor::AlertOfSelectedKind()
{
    if (!m_alert)
        m_alert = std::make_unique<CPriceAlert>();
    m_alert->SetKind(m_selectedKind);
    m_alert->SetDirection(DirectionOf(m_selectedKind));
    return *m_alert;
}

// Needs an alert: SelectKind returns earlier without one, and RunParameters has made one by then.
void WatchRecordEditor::ShowDefaultName()
{
    m_nameText = m_alert->GetDefaultName();
}
