// The transaction dialog as it opens and as its stop-loss fields follow each
// other, and the settings it keeps for the next purchase.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "foundation/registry_helpers.h"
#include "portfolio/pms_record_dlg.h"
#include "shell/settings_table.h"
#include "tests/support/wx_window_driving.h"

namespace {

using testsupport::WhenOpen;

// FindWindow searches the dialog's children by id, and the cast is unchecked, so the id must be
// that of a text box.
std::string TextOf(wxWindow& dialog, int id)
{
    return static_cast<wxTextCtrl*>(dialog.FindWindow(id))->GetValue().ToStdString();
}

// Stands in for the user tabbing out of a field. The event is handed straight to the control, so
// the test needs no real keyboard focus, which a window manager may grant or refuse.
void Leave(wxWindow& dialog, int id)
{
    wxFocusEvent left(wxEVT_KILL_FOCUS, id);
    dialog.FindWindow(id)->ProcessWindowEvent(left);
}

TEST(PMSRecordDlgTest, ANewBuyFollowsTheDefaultLossAndTheStopLossFieldsFollowEachOther)
{
    // Written before the dialog exists, so the value is there whenever the dialog comes to read
    // it.
    SetRegValueFloat(HKEY_CURRENT_USER, kKelvaneSettingsKey, "PortfolioManagerDefaultStopLossPercentage", 12.05f);
    CPMSRecordDlg dialog(nullptr, false, nullptr);
    dialog.SetTitle("Add Buy Transaction");
    dialog.SetTransactionType(PMS_BUY);
    std::vector<std::string> seen;
    // The callback has to be in place before ShowModal, which blocks until EndModal is called from
    // inside it.
    WhenOpen<CPMSRecordDlg>([&seen](CPMSRecordDlg& open) {
        seen.push_back(TextOf(open, CPMSRecordDlg::kLossPercentageId));
        // ChangeValue sends no text event, unlike SetValue, so the stop-loss worked out next comes
        // from leaving the box.
        static_cast<wxTextCtrl*>(open.FindWindow(CPMSRecordDlg::kPriceId))->ChangeValue("200");
        Leave(open, CPMSRecordDlg::kPriceId);
        seen.push_back(TextOf(open, CPMSRecordDlg::kStopLossId));
        // A loss of 120% is out of range. The box falls back to 10.00 while the stop stays at
        // 176.00.
        static_cast<wxTextCtrl*>(open.FindWindow(CPMSRecordDlg::kLossPercentageId))->ChangeValue("120");
        Leave(open, CPMSRecordDlg::kLossPercentageId);
        seen.push_back(TextOf(open, CPMSRecordDlg::kLossPercentageId));
        seen.push_back(TextOf(open, CPMSRecordDlg::kStopLossId));
        static_cast<wxTextCtrl*>(open.FindWindow(CPMSRecordDlg::kStopLossId))->ChangeValue("150");
        Leave(open, CPMSRecordDlg::kStopLossId);
        seen.push_back(TextOf(open, CPMSRecordDlg::kLossPercentageId));
        seen.push_back(open.FindWindow(CPMSRecordDlg::kChargeCheckId)->GetLabel().ToStdString());
        EXPECT_TRUE(testsupport::TakeScreenshot(open, "portfolio_transaction"));
        open.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
    // The stop is price less loss: 200 less 12% is 176. Typing a stop of 150 works backwards: (200
    // - 150) / 200 is 25%.
    EXPECT_EQ(seen, (std::vector<std::string> { "12.00", "176.00", "10.00", "176.00", "25.00", "Buy charge value" }));
    // Cancel keeps the settings; a new Buy then adds all three records.
    const AutoCashRecords cash = dialog.GetAutoCashRecords();
    EXPECT_TRUE(cash.amount && cash.charge && cash.tax);
    EXPECT_DOUBLE_EQ(cash.chargeValue, 15.0);
}

// A new price keeps the stop-loss figures agreeing as it is typed (Return
// presses OK from the price box, which is never left): the stop follows a
// loss percentage of 0 to 100, and a percentage outside that (a stop above
// the price) is worked out again from the stop.
TEST(PMSRecordDlgTest, APriceTypedKeepsTheLossPercentageAndTheStopAgreeing)
{
    SetRegValueFloat(
        HKEY_CURRENT_USER, kKelvaneSettingsKey, "PortfolioManagerDefaultStopLossPercentage", 10.0f);
    CPMSRecordDlg dialog(nullptr, false, nullptr);
    dialog.SetTransactionType(PMS_BUY);
    std::vector<std::string> seen;
    WhenOpen<CPMSRecordDlg>([&seen](CPMSRecordDlg& open) {
        const auto box = [&open](int id) { return static_cast<wxTextCtrl*>(open.FindWindow(id)); };
        // Reads both boxes as one string, without the blanks that pad the numbers. If a box holds
        // nothing but blanks, npos + 1 wraps to 0 and the text becomes empty.
        const auto figures = [&] {
            std::string loss = TextOf(open, CPMSRecordDlg::kLossPercentageId);
            std::string stop = TextOf(open, CPMSRecordDlg::kStopLossId);
            loss.erase(loss.find_last_not_of(' ') + 1);
            stop.erase(stop.find_last_not_of(' ') + 1);
            return loss + " " + stop;
        };
        // SetValue sends the text event that typing would, so the figures change here without the
        // box being left.
        box(CPMSRecordDlg::kPriceId)->SetValue("200");
        seen.push_back(figures());
        // A stop above the price gives a negative loss: (200 - 250) / 200 is -25%.
        box(CPMSRecordDlg::kStopLossId)->ChangeValue("250");
        Leave(open, CPMSRecordDlg::kStopLossId);
        seen.push_back(figures());
        // With -25% out of range the stop of 250 is held, and the loss becomes (300 - 250) / 300,
        // or 16.67%.
        box(CPMSRecordDlg::kPriceId)->SetValue("300");
        seen.push_back(figures());
        // Now 16.67% is in range, so the stop moves instead. It is worked out from the rounded
        // figure on show: 400 less 16.67% is 333.32, not 333.33.
        box(CPMSRecordDlg::kPriceId)->SetValue("400");
        seen.push_back(figures());
        open.EndModal(wxID_CANCEL);
    });
    dialog.ShowModal();
    EXPECT_EQ(seen, (std::vector<std::string> { "10.00 180.00", "-25.00 250", "16.67 250", "16.67 333.32" }));
}

TEST(PMSRecordDlgTest, ASaleAsksForItsPriceAndModifyingAddsNoCashRecords)
{
    CPMSRecord buy;
    buy.SetTransactionType(PMS_BUY);
    buy.SetName("Abacus");
    buy.SetCode("ABC");
    buy.SetTransactionPrice(250);
    // The sale is opened on a purchase priced at 250, yet its price box starts at 0.0, so the
    // buying price can't be taken for the selling one.
    CPMSRecordDlg sell(&buy, false, nullptr);
    sell.SetTransactionType(PMS_SELL);
    sell.DisableStopLoss();
    std::string price, priceLabel, amountLabel;
    // Starts as true so that the check below fails if the callback never ran.
    bool taxEnabled = true;
    WhenOpen<CPMSRecordDlg>([&](CPMSRecordDlg& open) {
        price = TextOf(open, CPMSRecordDlg::kPriceId);
        priceLabel = open.FindWindow(CPMSRecordDlg::kPriceLabelId)->GetLabel().ToStdString();
        amountLabel = open.FindWindow(CPMSRecordDlg::kAmountCheckId)->GetLabel().ToStdString();
        taxEnabled = open.FindWindow(CPMSRecordDlg::kTaxCheckId)->IsEnabled();
        open.EndModal(wxID_CANCEL);
    });
    sell.ShowModal();
    EXPECT_EQ(price, "0.0");
    EXPECT_EQ(priceLabel, "Sell price:");
    EXPECT_EQ(amountLabel, "Add sell value cash transaction (deposit)");
    EXPECT_FALSE(taxEnabled);
    EXPECT_FALSE(sell.GetAutoCashRecords().tax);

    // Never shown: with the second argument true the dialog answers that no cash records are to be
    // added, whatever its boxes hold.
    CPMSRecordDlg modify(&buy, true, nullptr);
    const AutoCashRecords none = modify.GetAutoCashRecords();
    EXPECT_FALSE(none.amount || none.charge || none.tax);
}

} // namespace
