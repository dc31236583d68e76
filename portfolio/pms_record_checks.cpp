/*
 * Decides whether the entries of the transaction dialog make an acceptable record and, if so,
 * writes them into it. CheckPMSRecordEntries hands a scratch copy to Checker, whose Run goes down
 * one of two paths: Amount for cash and dividends, Trade for purchases and sales. Checks and
 * setters alternate there, because some checks still need the old values in the scratch copy. A
 * check that fails has already told the user through the prompts interface, so the callers above
 * it just pass the false upwards.
 */
#include "portfolio/pms_record_checks.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "database/price_access.h"
#include "foundation/formatted_text.h"
#include "portfolio/pms_record.h"
#include "portfolio/portfolio.h"
#include "portfolio/portfolio_transactions.h"
#include "pricedata/manual_input_data.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/preferences_dlg.h"

namespace {

// The buffer starts as an empty text and is returned as a std::string, so several results can
// stand in one message without overwriting each other.
std::string UserDate(const CDate& date)
{
    char text[16] = "";
    date.GetFormattedDate(text, sizeof text,
        thePreferences.GetUserDateFormat() == 1 ? MonthFirstDateFormat : DayFirstDateFormat);
    return text;
}

// atof gives 0 for a text with no leading number, so an empty price box ends up in the zero
// question of Amount or the price refusal of Trade.
double Number(const std::string& text)
{
    return std::atof(text.c_str());
}

// Lives for a single Run inside CheckPMSRecordEntries. It keeps references, not copies, so the
// entries, mode and prompts must outlive it.
class Checker {
public:
    Checker(const PMSRecordEntries& e, const PMSRecordMode& m, PMSRecordPrompts& p)
        : e(e)
        , m(m)
        , p(p)
    {
    }

    bool Run(CPMSRecord& r)
    {
        r.SetTransactionType(m.type);
        r.SetName(e.name.c_str());
        r.SetCode(e.code.c_str());
        if (e.name.empty())
            return Refuse("No security name has been specified.", "Error", PMSField::Select);
        if (m.cash || m.dividend) {
            if (!Amount(r))
                return false;
        } else if (!Trade(r)) {
            return false;
        }
        // Comes last because Amount builds its record with an empty comment; the user's text then
        // replaces that.
        r.SetComment(e.comment.c_str());
        return true;
    }

private:
    // Its result is false in every case, so a check can show its message and fail in one return
    // statement.
    bool Refuse(const std::string& text, const char* caption, PMSField field)
    {
        p.Refuse(text, caption, field);
        return false;
    }

    // True means carry on. An invalid date passes without a question, as there is no weekday to
    // test; Trade has refused such a date before it gets here.
    bool Weekend()
    {
        return !e.date.Valid() || !e.date.WeekEnd() || p.Ask("The selected date is a weekend day.\nContinue?", PMSField::Date);
    }

    bool Amount(CPMSRecord& r)
    {
        if (!Weekend())
            return false;
        if (m.dividend && !DividendHeld())
            return false;
        // An entry that is not a time of day leaves the text empty, and the record then keeps the
        // time it had. Trade is stricter and refuses the entry.
        int hours = 0, minutes = 0;
        char time[8] = "";
        if (ParseTimeOfDay(e.time, &hours, &minutes))
            std::snprintf(time, sizeof time, "%02d:%02d", hours, minutes);
        const double amount = Number(e.price);
        if (amount == 0
            && !p.Ask(m.cash ? "The cash amount is zero.\nContinue?" : "The dividend amount is zero.\nContinue?",
                PMSField::Price))
            return false;
        // Confirmed: a zero amount replaces the old one like any other.
        if (m.cash)
            r.MakeCashRecord(e.date.CharDateInStandardFormat(), time, amount, "", true);
        else
            r.MakeDividendRecord(e.date.CharDateInStandardFormat(), time, amount, "", true);
        return true;
    }

    // With no portfolio, or no purchase of this code in it, the holding counts as 0 and the user
    // is asked. This is a question and not a refusal, so a dividend can still be entered for a
    // security that was not held that day.
    bool DividendHeld()
    {
        int id = 0;
        const int held = m.portfolio != nullptr && m.portfolio->FindBuyTransactionIDByCode(e.code.c_str(), &id)
            ? m.portfolio->GetNumberHeldAtDate(e.code.c_str(), id, e.date)
            : 0;
        return held > 0
            || p.Ask(FormattedText("This portfolio does not appear to have any of %s (%s) on %s.\nContinue adding dividend?",
                         e.name.c_str(), e.code.c_str(), UserDate(e.date).c_str()),
                PMSField::Date);
    }

    // The order matters: the date and the number of shares are set in r only after the checks that
    // are passed r with its stored values. The first problem ends the run, so the user sees one
    // message at a time.
    bool Trade(CPMSRecord& r)
    {
        const CPriceDataList* list = GetPriceDataList();
        const bool sell = m.type == PMS_SELL;
        // A code the price database lacks is still accepted when the manual data knows either the
        // code or the name. Without a price list the code is not checked at all.
        if (list != nullptr && !list->CodeExists(e.code.c_str())) {
            const CManualInputData* manual = GetManualInputData();
            if (manual == nullptr || (!manual->CodeExists(e.code.c_str()) && !manual->NameExists(e.name.c_str())))
                return Refuse("The security code does not exist", "Warning", PMSField::Unchanged);
        }
        if (!e.date.Valid())
            return Refuse("The date is invalid", "Warning", PMSField::Date);
        if (!DateInRange(r, list != nullptr) || !Weekend() || !BuyBeforeItsSells(r))
            return false;
        r.SetTransactionDate(e.date.CharDateInStandardFormat());
        int hours = 0, minutes = 0;
        if (!ParseTimeOfDay(e.time, &hours, &minutes))
            return Refuse("The time is invalid", "Warning", PMSField::Date);
        char time[8];
        std::snprintf(time, sizeof time, "%02d:%02d", hours, minutes);
        r.SetTransactionTime(time);
        // strtol gives 0 for a text without digits, which the lower limit refuses. The upper limit
        // is the largest value of the record's 32-bit share count.
        const long shares = std::strtol(e.shares.c_str(), nullptr, 10);
        if (shares < 1 || shares > 2147483647L)
            return Refuse("The number of shares is invalid", "Warning", PMSField::Shares);
        if (sell && !SellWithinHolding(r, static_cast<int>(shares)))
            return false;
        if (!BuyCoversItsSells(r, static_cast<int>(shares)))
            return false;
        // Must stay below SellWithinHolding, which reads the old number of shares from r. Set
        // earlier, the old and new numbers would cancel out and a modified Sell could take any
        // quantity.
        r.SetNumberOfShares(static_cast<int>(shares));
        const double price = Number(e.price);
        if (price < 0.001)
            return Refuse(sell ? "The sell price is invalid" : "The price is invalid", "Warning", PMSField::Price);
        // The comparison with the close is made only for days before today.
        if (list != nullptr && e.date < m.today && !PriceNearClose(*list, price))
            return false;
        r.SetTransactionPrice(price);
        // Only a Buy takes its stop loss from the box; a Sell keeps whatever value the record
        // already has.
        if (m.type == PMS_BUY) {
            const double stop = Number(e.stopLoss);
            if (stop < 0.05)
                return Refuse("The stop loss value is invalid", "Warning", PMSField::StopLoss);
            if (stop > price
                && !p.Ask("The stop loss value is greater than the purchase price\nSave these values?",
                    PMSField::StopLoss))
                return false;
            r.SetStopLossValue(stop);
        }
        return true;
    }

    // A Sell checked against a portfolio is measured by its Buy and by today, and skips the
    // database range. Other trades, and a Sell without a portfolio, are measured by the range of
    // stored prices; with no database or no known range they pass.
    bool DateInRange(const CPMSRecord& r, bool database)
    {
        const CPMSRecord* buy = m.type == PMS_SELL && m.portfolio != nullptr
            ? m.portfolio->FindBuyByTransactionID(r.GetInitialBuyTransactionID())
            : nullptr;
        if (m.type == PMS_SELL && m.portfolio != nullptr) {
            if (buy != nullptr && SellDatedBeforeItsBuy(e.date, CDate(buy->GetTransactionDate())))
                return Refuse(FormattedText("The specified sell date %s is before the initial buy date %s.\nA sell "
                                            "cannot be dated before the buy it sells from.",
                                  UserDate(e.date).c_str(), UserDate(CDate(buy->GetTransactionDate())).c_str()),
                    "Error", PMSField::Date);
            if (e.date > m.today)
                return p.Ask(FormattedText("The specified sell date %s is after today's date %s.\nContinue?",
                                 UserDate(e.date).c_str(), UserDate(m.today).c_str()),
                    PMSField::Date);
            return true;
        }
        CDate first, last;
        if (!database || !GetDataDateRange(e.code.c_str(), e.name.c_str(), &first, &last))
            return true;
        // Both ends count as inside the range.
        if (!(e.date < first) && !(e.date > last))
            return true;
        // Today's date may lie past the last stored price without a question, but it is logged
        // like a date the user has confirmed.
        const bool today = std::string(e.date.CharDate()) == m.today.CharDate();
        if (!today
            && !p.Ask(FormattedText("The transaction date is outside the dates range of the data in the database for "
                             "%s.\nThe data range is %s to %s.\nContinue?",
                          e.name.c_str(), UserDate(first).c_str(), UserDate(last).c_str()),
                PMSField::Date))
            return false;
        p.Log(FormattedText("The transaction date is outside the dates range of the data in the database for %s, the "
                     "data range is %s to %s.",
            e.name.c_str(), UserDate(first).c_str(), UserDate(last).c_str()));
        return true;
    }

    // A new Sell may take at most the current holding. For a modified Sell the holding is taken as
    // already reduced by the stored sale, so that sale is added back first. With 40 held and a
    // stored sale of 60, changing it to 100 gives 40 - 100 + 60 = 0 and passes, while 101 gives -1
    // and is refused.
    bool SellWithinHolding(const CPMSRecord& r, int shares)
    {
        if (m.portfolio == nullptr)
            return true;
        const int held = m.portfolio->GetNumberHeld(e.code.c_str(), r.GetInitialBuyTransactionID());
        if (!m.modifyingSell && shares > held)
            return Refuse(
                FormattedText("The number of securities to sell cannot be greater than the current holding (%d)", held),
                "Error", PMSField::Shares);
        if (m.modifyingSell && held - shares + r.GetNumberOfShares() < 0)
            return Refuse("The number of securities to sell cannot make the holding less than zero", "Error",
                PMSField::Shares);
        return true;
    }

    // A Buy cannot move after the Sells that take from it, as a Sell cannot
    // come before its Buy: either would sell shares not yet bought.
    bool BuyBeforeItsSells(const CPMSRecord& r)
    {
        // Applies to an existing Buy only; a new one has no sales that refer to it yet.
        if (!m.modifying || m.type != PMS_BUY || m.portfolio == nullptr)
            return true;
        const CPMSRecord* sell = FirstSellBeforeBuyDate(*m.portfolio, r, e.date);
        return sell == nullptr
            || Refuse(FormattedText("The specified buy date %s is after the sell date %s of this purchase.\nA buy "
                                    "cannot be dated after a sell from it.",
                          UserDate(e.date).c_str(), UserDate(CDate(sell->GetTransactionDate())).c_str()),
                "Error", PMSField::Date);
    }

    // A modified Buy keeps at least the shares its Sells have taken, so no
    // holding goes below zero.
    bool BuyCoversItsSells(const CPMSRecord& r, int shares)
    {
        if (!m.modifying || m.type != PMS_BUY || m.portfolio == nullptr)
            return true;
        // With 60 shares sold from a Buy of 100, it can be reduced to 60 but not to 59.
        const int sold = SharesSoldFromBuy(*m.portfolio, r);
        if (shares >= sold)
            return true;
        return Refuse(FormattedText("The number of shares cannot be less than the %d that the sells of this purchase have "
                             "already taken",
                          sold),
            "Error", PMSField::Shares);
    }

    // Asks when the price is more than 10% away from that day's close, in either direction.
    // Against a close of 200, a price of 220 is exactly 10% off and passes, while 221 is 10.5% off
    // and asks. A close of 0 or less means there is nothing to compare with, and also keeps the
    // division valid.
    bool PriceNearClose(const CPriceDataList& list, double price)
    {
        const double close = list.Price(e.code.c_str(), e.date);
        if (close <= 0 || std::fabs(price - close) * 100 / close <= 10)
            return true;
        const std::string day = UserDate(e.date);
        return p.Ask(FormattedText("The specified transaction price appears to differ significantly from the closing "
                            "price on %s.\nThe closing price on %s was %-8.2f and the specified transaction "
                            "price is %8.2f.\nContinue using this price?",
                         day.c_str(), day.c_str(), close, price),
            PMSField::Price);
    }

    const PMSRecordEntries& e;
    const PMSRecordMode& m;
    PMSRecordPrompts& p;
};

} // namespace

bool CheckPMSRecordEntries(
    const PMSRecordEntries& entries, const PMSRecordMode& mode, CPMSRecord* record, PMSRecordPrompts& prompts)
{
    // The checks change the record as they go, so a No to a late question would leave it half
    // updated. They work on this copy, which is simply dropped on failure.
    CPMSRecord work(*record);
    if (!Checker(entries, mode, prompts).Run(work))
        return false;
    *record = work;
    return true;
}

// Leading zeros are optional: "9:5" gives 9 and 5, which the callers write as "09:05". Seconds
// must be in range but are not returned. On failure the outputs are left untouched.
bool ParseTimeOfDay(const std::string& text, int* hours, int* minutes)
{
    int h = -1, m = -1, s = 0;
    char end = 0;
    // The final %c detects text after the seconds: "09:30:15" fills three fields, while
    // "09:30:15x" fills four and is rejected.
    const int fields = std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &end);
    if (fields < 2 || fields > 3 || h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59)
        return false;
    *hours = h;
    *minutes = m;
    return true;
}
