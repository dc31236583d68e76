/*
 * Shows one portfolio transaction in a modal dialog, for entering a new one or changing an
 * existing one. ShowModal settles the type, creates the controls and fills them from the dialog's
 * own copy of the record. While the user types, the price, stop loss percentage and stop loss
 * value are kept in step. OK gathers the boxes as text, has CheckPMSRecordEntries judge them and
 * update the copy, saves the choices as settings and closes. GetAutoCashRecords reads those
 * settings back, so it belongs after a successful OK.
 */
#include "portfolio/pms_record_dlg.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "database/select_companies_dlg.h"
#include "foundation/registry_helpers.h"
#include "foundation/time_of_day.h"
#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"
#include "platform/clock.h"
#include "pricedata/price_data_library.h"
#include "pricedata/price_data_list.h"
#include "shell/cust_date_time_ctrl.h"
#include "shell/cust_edit_ctrl.h"
#include "shell/numeric_text.h"
#include "shell/settings_table.h"

namespace {

// The value starts as the fallback, which therefore stands if the lookup does not write to it; the
// call's result is not examined.
int ReadInt(const char* name, int fallback)
{
    int value = fallback;
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, &value);
    return value;
}

// The setting is held as a float, so a value such as 0.1 comes back with float precision only. The
// number formats used for the boxes round that away.
double ReadFloat(const char* name, double fallback)
{
    float value = static_cast<float>(fallback);
    GetRegValueFloat(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, &value);
    return value;
}

void WriteInt(const char* name, bool value)
{
    SetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, value ? 1 : 0);
}

void WriteFloat(const char* name, double value)
{
    SetRegValueFloat(HKEY_CURRENT_USER, kKelvaneSettingsKey, name, static_cast<float>(value));
}

// The formats used here pad on the right, so 12.5 with "%-9.2f" becomes "12.50" and four blanks.
// Trim removes the blanks, which would otherwise end up in the edit box.
wxString Format(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    wxString shown(text);
    shown.Trim();
    return shown;
}

// The setting names of the automatic cash records of a Buy or a Sell.
struct AutoCashNames {
    // amount and charge name on/off settings stored as 1 or 0; chargeValue names the charge
    // itself, stored as a float.
    const char* amount;
    const char* charge;
    const char* chargeValue;
};
constexpr AutoCashNames kBuyNames { "AutoAddBuyCashDebitTransaction", "AutoAddBuyCharge", "AutoAddBuyChargeValue" };
constexpr AutoCashNames kSellNames { "AutoAddSellCashDepositTransaction", "AutoAddSellCharge",
    "AutoAddSellChargeValue" };
constexpr const char* kDefaultStopLoss = "PortfolioManagerDefaultStopLossPercentage";

// Turns the questions and refusals of the checks into message boxes over the dialog. It keeps a
// reference to the log function, so it must not outlive the dialog that owns it; OnOk creates it
// as a local.
class DialogPrompts : public PMSRecordPrompts {
public:
    DialogPrompts(wxWindow* dialog, std::function<wxWindow*(PMSField)> field,
        const std::function<void(const std::string&)>& log)
        : m_dialog(dialog)
        , m_field(std::move(field))
        , m_log(log)
    {
    }
    bool Ask(const std::string& text, PMSField field) override
    {
        // Any answer other than Yes counts as No.
        if (EndableMessageBox(FromCp1252(text), "Warning", wxYES_NO | wxICON_EXCLAMATION, m_dialog) == wxYES)
            return true;
        Focus(field);
        return false;
    }
    void Refuse(const std::string& text, const std::string& caption, PMSField field) override
    {
        // The caption also selects the icon: "Error" gets the error sign, any other caption the
        // exclamation mark.
        EndableMessageBox(FromCp1252(text), caption,
            wxOK | (caption == "Error" ? wxICON_ERROR : wxICON_EXCLAMATION), m_dialog);
        Focus(field);
    }
    void Log(const std::string& text) override
    {
        // Calling an empty std::function would throw, so without a log function the line is
        // dropped.
        if (m_log)
            m_log(text);
    }

private:
    void Focus(PMSField field)
    {
        // A field with no window, such as PMSField::Unchanged, leaves the focus where it is.
        if (wxWindow* window = m_field(field))
            window->SetFocus();
    }
    wxWindow* m_dialog;
    std::function<wxWindow*(PMSField)> m_field;
    const std::function<void(const std::string&)>& m_log;
};

} // namespace

// A null record is allowed and leaves m_record cleared and the type 0. The record is copied, so
// the caller's own one is not changed by anything done in the dialog. No controls exist until
// ShowModal.
CPMSRecordDlg::CPMSRecordDlg(const CPMSRecord* record, bool modify, wxWindow* parent, const CPortfolio* portfolio)
    : wxDialog(parent, wxID_ANY, "")
    , m_modify(modify)
    , m_portfolio(portfolio)
    , m_type(record != nullptr ? record->GetTransactionType() : 0)
{
    if (record != nullptr)
        m_record = *record;
}

// The cash and dividend modes override the type taken from the record. They have to be set before
// this call, since both Build and Fill depend on them. Each call builds a new set of controls, so
// a dialog object is meant to be shown once.
int CPMSRecordDlg::ShowModal()
{
    if (m_cash)
        m_type = PMS_CASH;
    else if (m_dividend)
        m_type = PMS_DIVIDEND;
    Build();
    Fill();
    return wxDialog::ShowModal();
}

// The controls are created as children of the dialog itself, not of the static boxes around them.
// The group boxes are kept in members because Fill and FillAutoCash relabel or disable them later.
void CPMSRecordDlg::Build()
{
    wxDialog::SetTitle(FromCp1252(m_title));
    auto* top = new wxBoxSizer(wxVERTICAL);
    const auto label = [this](const char* text) { return new wxStaticText(this, wxID_ANY, text); };

    auto* names = new wxStaticBoxSizer(wxVERTICAL, this, "Security name and code");
    m_nameGroup = names->GetStaticBox();
    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    m_name = new wxTextCtrl(this, kNameId, "", wxDefaultPosition, wxSize(260, -1), wxTE_READONLY);
    m_code = new wxTextCtrl(this, kCodeId, "", wxDefaultPosition, wxSize(90, -1), wxTE_READONLY);
    m_name->SetToolTip("The security name, use the select button to fill this in");
    m_code->SetToolTip("The security code, use the select button to fill this in");
    auto* select = new wxButton(this, kSelectId, "Select...");
    select->SetToolTip("Displays a dialog which allows a security to be selected");
    nameRow->Add(m_name, 1, wxRIGHT, 4);
    nameRow->Add(m_code, 0, wxRIGHT, 4);
    nameRow->Add(select, 0);
    names->Add(nameRow, 0, wxEXPAND | wxALL, 4);
    top->Add(names, 0, wxEXPAND | wxALL, 6);

    auto* grid = new wxFlexGridSizer(2, 4, 8);
    m_shares = new CCustEditCtrl(this, kSharesId);
    m_shares->SetIntegerOnly(true);
    m_shares->SetPositiveOnly(true);
    m_shares->SetToolTip("The number of shares purchased");
    m_price = new CCustEditCtrl(this, kPriceId);
    // Cash debits are typed with a minus sign, so negative amounts must be possible in the cash
    // and dividend modes.
    m_price->SetPositiveOnly(!m_cash && !m_dividend);
    m_price->SetToolTip("The mid purchase price paid for a single share");
    grid->Add(label("Number of shares:"), 0, wxALIGN_CENTRE_VERTICAL);
    grid->Add(m_shares, 0);
    m_priceLabel = new wxStaticText(this, kPriceLabelId, "Purchase price:");
    grid->Add(m_priceLabel, 0, wxALIGN_CENTRE_VERTICAL);
    grid->Add(m_price, 0);
    top->Add(grid, 0, wxALL, 6);

    auto* stops = new wxStaticBoxSizer(wxHORIZONTAL, this, "Stop loss");
    m_stopLossGroup = stops->GetStaticBox();
    m_lossPercentage = new CCustEditCtrl(this, kLossPercentageId);
    m_lossPercentage->SetToolTip("The stop loss percentage of the purchase price");
    m_stopLoss = new CCustEditCtrl(this, kStopLossId);
    m_stopLoss->SetPositiveOnly(true);
    m_stopLoss->SetToolTip("The stop loss value");
    stops->Add(label("Loss %:"), 0, wxALIGN_CENTRE_VERTICAL | wxALL, 4);
    stops->Add(m_lossPercentage, 0, wxALL, 4);
    stops->Add(label("Value:"), 0, wxALIGN_CENTRE_VERTICAL | wxALL, 4);
    stops->Add(m_stopLoss, 0, wxALL, 4);
    top->Add(stops, 0, wxEXPAND | wxALL, 6);

    auto* when = new wxStaticBoxSizer(wxHORIZONTAL, this, "Date and time");
    m_dateGroup = when->GetStaticBox();
    m_date = new CCustDateTimeCtrl(this, kDateId);
    m_time = new wxTextCtrl(this, kTimeId, "", wxDefaultPosition, wxSize(70, -1));
    when->Add(m_date, 0, wxALL, 4);
    when->Add(m_time, 0, wxALL, 4);
    top->Add(when, 0, wxEXPAND | wxALL, 6);

    m_comment = new wxTextCtrl(this, kCommentId, "", wxDefaultPosition, wxSize(-1, 60), wxTE_MULTILINE);
    top->Add(label("Comment:"), 0, wxLEFT, 6);
    top->Add(m_comment, 0, wxEXPAND | wxALL, 6);

    auto* autoCash = new wxStaticBoxSizer(wxVERTICAL, this, "Automatically add cash records to portfolio");
    m_autoCashGroup = autoCash->GetStaticBox();
    m_amountCheck = new wxCheckBox(this, kAmountCheckId, "Set by software");
    m_amountCheck->SetToolTip("If checked, the value will be added to the transactions");
    m_chargeCheck = new wxCheckBox(this, kChargeCheckId, "Buy charge");
    m_chargeCheck->SetToolTip("Transaction charge, if checked this will be added to the transactions");
    m_charge = new CCustEditCtrl(this, kChargeId);
    m_charge->SetPositiveOnly(true);
    m_taxCheck = new wxCheckBox(this, kTaxCheckId, "Stamp duty %");
    m_taxCheck->SetToolTip("Tax charge, if checked the value will be added to the transactions");
    m_tax = new CCustEditCtrl(this, kTaxId);
    m_tax->SetPositiveOnly(true);
    autoCash->Add(m_amountCheck, 0, wxALL, 4);
    auto* charges = new wxFlexGridSizer(2, 4, 8);
    charges->Add(m_chargeCheck, 0, wxALIGN_CENTRE_VERTICAL);
    charges->Add(m_charge);
    charges->Add(m_taxCheck, 0, wxALIGN_CENTRE_VERTICAL);
    charges->Add(m_tax);
    autoCash->Add(charges, 0, wxALL, 4);
    top->Add(autoCash, 0, wxEXPAND | wxALL, 6);

    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(top);
    CentreOnParent();

    // The handler does not skip the event, so wxDialog's own OK handling does not run and the
    // dialog stays open until OnOk calls EndModal.
    Bind(wxEVT_BUTTON, &CPMSRecordDlg::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &CPMSRecordDlg::OnSelect, this, kSelectId);
    // As it is typed too, not only when the box is left: Return presses OK from the price box.
    m_price->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { FollowPrice(); });
    // The focus handlers here skip their event because the native control needs to see focus
    // changes as well.
    m_price->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        FollowPrice();
        event.Skip();
    });
    // Entering the percentage box is enough to mark it as edited, which lets SaveSettings store
    // its value as the new default.
    m_lossPercentage->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        m_lossPercentageEdited = true;
        event.Skip();
    });
    m_lossPercentage->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        OnLossPercentageLeft();
        event.Skip();
    });
    m_stopLoss->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        OnStopLossLeft();
        event.Skip();
    });
    // The lambda reacts to clicks only. Setting a check box from code sends no event, so
    // FillAutoCash enables the boxes itself.
    const auto follow = [](wxCheckBox* check, wxWindow* box) {
        check->Bind(wxEVT_CHECKBOX, [check, box](wxCommandEvent&) { box->Enable(check->GetValue()); });
    };
    follow(m_chargeCheck, m_charge);
    follow(m_taxCheck, m_tax);
}

// Boxes are filled with ChangeValue, which sends no text event. With SetValue, writing the price
// would trigger FollowPrice and replace the record's stop loss with one worked out from the
// percentage. Later steps deliberately overwrite earlier ones for sales, cash and dividends.
void CPMSRecordDlg::Fill()
{
    m_name->ChangeValue(FromCp1252(m_record.GetName()));
    m_code->ChangeValue(FromCp1252(m_record.GetCode()));
    const CDate stored(m_record.GetTransactionDate());
    CDate today;
    today.SetToday();
    CTimeOfDay now;
    now.SetToNow();
    // A new record starts now; a Sell is given today by its caller too.
    const bool keepStored = m_modify;
    // A modified record whose stored date is not valid falls back to today.
    m_date->SetDate(keepStored && stored.Valid() ? stored : today);
    // Five characters keep "HH:MM" and drop any seconds.
    m_time->ChangeValue(keepStored && m_record.GetTransactionTime()[0] != '\0'
            ? wxString(m_record.GetTransactionTime()).Left(5)
            : wxString(now.Text()).Left(5));
    if (m_modify)
        FindWindow(kSelectId)->Disable();

    if (!m_stopLossDisabled) {
        // The default percentage loses a fraction below 0.1: 10.04 is shown as 10.00, while 7.5
        // stays 7.50.
        double percentage = ReadFloat(kDefaultStopLoss, 10);
        if (percentage > 0 && percentage - std::floor(percentage) < 0.1)
            percentage = std::floor(percentage);
        m_lossPercentage->ChangeValue(Format("%-6.2f", percentage));
        m_stopLoss->ChangeValue(Format("%-9.2f", m_record.GetStopLossValue()));
    }
    m_shares->ChangeValue(wxString::Format("%u", static_cast<unsigned>(m_record.GetNumberOfShares())));
    m_price->ChangeValue(Format("%-9.2f", m_record.GetTransactionPrice()));
    // When the record has both a price and a stop loss, the percentage they imply replaces the
    // default. A price of 200 with a stop of 180 gives (1 - 180 / 200) * 100 = 10.00.
    if (!m_stopLossDisabled && m_record.GetTransactionPrice() > 0 && m_record.GetStopLossValue() > 0)
        m_lossPercentage->ChangeValue(
            Format("%-6.2f", (1 - m_record.GetStopLossValue() / m_record.GetTransactionPrice()) * 100));
    if (m_stopLossDisabled) {
        // The edit boxes are siblings of the group box, so disabling the group alone would leave
        // them active.
        for (wxWindow* w : { static_cast<wxWindow*>(m_stopLossGroup), static_cast<wxWindow*>(m_lossPercentage),
                 static_cast<wxWindow*>(m_stopLoss) })
            w->Disable();
    }
    if (m_sharesDisabled)
        m_shares->Disable();
    FillAutoCash();

    if (IsSell()) {
        FindWindow(kSelectId)->Disable();
        m_priceLabel->SetLabel("Sell price:");
        m_dateGroup->SetLabel("Sell date and time");
        // A new Sell starts at 0.0, which the checks refuse, so the user has to enter a sell
        // price.
        if (!m_modifyingSell)
            m_price->ChangeValue("0.0");
    } else if (m_cash || m_dividend) {
        m_nameGroup->SetLabel("Name");
        // Replaces the state set further up: only a new dividend lets the user pick a security
        // here.
        FindWindow(kSelectId)->Enable(m_dividend && !m_modify);
        m_priceLabel->SetLabel(
            m_cash ? "Cash transaction value (use minus sign '-' for debits):" : "Dividend value:");
        m_dateGroup->SetLabel(m_cash ? "Cash transaction date and time" : "Dividend transaction date and time");
        // Cash has no security to select, and this fixed name is what gets it past the check for
        // an empty name.
        if (m_cash)
            m_name->ChangeValue("Cash");
        // Cash and dividend amounts are stored times 100, so a stored -2550 is shown as -25.50.
        // The checks take the typed amount in currency units again.
        m_price->ChangeValue(m_modify ? Format("%-9.2f", m_record.GetTransactionPrice() / 100) : wxString("0.0"));
    }
    m_comment->ChangeValue(FromCp1252(m_record.GetComment()));
    // The labels may have changed length since Build sized the window, so it is laid out and
    // fitted again.
    Layout();
    Fit();
}

// Offers the choices last saved for this kind of trade; a setting not yet stored starts as ticked,
// with a charge of 15.00 and a tax of 0.5%.
void CPMSRecordDlg::FillAutoCash()
{
    const bool sell = IsSell();
    const AutoCashNames& names = sell ? kSellNames : kBuyNames;
    m_amountCheck->SetValue(ReadInt(names.amount, 1) != 0);
    m_amountCheck->SetLabel(
        sell ? "Add sell value cash transaction (deposit)" : "Add purchase cost cash transaction (debit)");
    m_chargeCheck->SetLabel(sell ? "Sell charge value" : "Buy charge value");
    m_chargeCheck->SetValue(ReadInt(names.charge, 1) != 0);
    m_charge->ChangeValue(Format("%-7.2f", ReadFloat(names.chargeValue, 15.0)));
    m_charge->Enable(m_chargeCheck->GetValue());
    // The tax applies to purchases only, so for a Sell it is unticked here and its check box
    // disabled below.
    m_taxCheck->SetValue(!sell && ReadInt("AutoAddBuyTax", 1) != 0);
    m_tax->ChangeValue(Format("%-7.2f", ReadFloat("AutoAddBuyTaxPercentage", 0.5)));
    m_tax->Enable(m_taxCheck->GetValue());
    m_taxCheck->Enable(!sell);
    // Cash records are added for new purchases and sales only, so in the other modes the whole
    // group is disabled. This matches GetAutoCashRecords, which asks for none in those cases.
    if (m_modify || m_cash || m_dividend)
        for (wxWindow* w : { static_cast<wxWindow*>(m_autoCashGroup), static_cast<wxWindow*>(m_amountCheck),
                 static_cast<wxWindow*>(m_chargeCheck), static_cast<wxWindow*>(m_charge),
                 static_cast<wxWindow*>(m_taxCheck), static_cast<wxWindow*>(m_tax) })
            w->Disable();
}

// An empty box reads as 0, so callers that must tell empty from zero have to test the box first.
double CPMSRecordDlg::Value(const wxTextCtrl* box) const
{
    return std::atof(box->GetValue().utf8_string().c_str());
}

// A price of 200 with a loss of 10% gives a stop of 200 * (1 - 0.10) = 180.00. Without a positive
// price, or with a percentage outside 0 up to but not including 100, the stop loss box keeps its
// text.
void CPMSRecordDlg::ShowStopLossFromPercentage()
{
    const double loss = Value(m_lossPercentage);
    const double price = Value(m_price);
    if (!m_stopLossDisabled && loss >= 0 && loss < 100 && price > 0)
        m_stopLoss->ChangeValue(Format("%-9.2f", price * (1 - loss / 100)));
}

// Normally the percentage is fixed and the stop loss moves with the price. A stop above the price
// makes the percentage negative, and then the stop is kept and the percentage recalculated
// instead. With a stop of 220 and a price of 200 it shows -10.00; raising the price to 250 turns
// it into 12.00, and from then on the stop follows the price.
void CPMSRecordDlg::FollowPrice()
{
    const double loss = Value(m_lossPercentage);
    if (loss >= 0 && loss < 100)
        ShowStopLossFromPercentage();
    else
        OnStopLossLeft();
}

void CPMSRecordDlg::OnLossPercentageLeft()
{
    const double loss = Value(m_lossPercentage);
    if (loss >= 0 && loss < 100) {
        m_lossPercentageEdited = true;
        ShowStopLossFromPercentage();
    } else {
        // An entry outside the accepted range is replaced rather than reported.
        m_lossPercentage->ChangeValue("10.00");
    }
}

// The reverse of ShowStopLossFromPercentage: a price of 200 with a stop of 170 gives 15.00. The
// price must be positive because it is the divisor.
void CPMSRecordDlg::OnStopLossLeft()
{
    const double price = Value(m_price);
    if (!m_stopLossDisabled && price > 0)
        m_lossPercentage->ChangeValue(Format("%-6.2f", (1 - Value(m_stopLoss) / price) * 100));
}

void CPMSRecordDlg::OnSelect(wxCommandEvent&)
{
    CSelectCompaniesDlg select(this);
    select.SetSingleSelection();
    if (select.ShowModal() == wxID_OK) {
        // The selection goes into m_record as well as into the boxes, because the price lookup
        // below takes its code from the record. An empty code or name leaves the previous one in
        // place.
        if (select.GetSelectedCode()[0] != '\0') {
            m_record.SetCode(select.GetSelectedCode());
            m_code->ChangeValue(FromCp1252(select.GetSelectedCode()));
        }
        if (select.GetSelectedName()[0] != '\0') {
            m_record.SetName(select.GetSelectedName());
            m_name->ChangeValue(FromCp1252(select.GetSelectedName()));
        }
        const CPriceDataList* list = GetPriceDataList();
        // A price already there, 0.00 too, is the user's.
        if (list != nullptr && m_price->IsEmpty()) {
            // The suggested price is the one on the last valid date of the security's data; if
            // there is none above 0 the box stays empty.
            const CDate last = list->GetCurveLastValidDate(m_record.GetCode());
            const double price = list->Price(m_record.GetCode(), last);
            if (price > 0)
                m_price->ChangeValue(Format("%-9.2f", price));
            // ChangeValue sent no text event, so the stop loss has to be updated by hand. An empty
            // percentage would read as 0 and put the stop loss at the full price, hence the test.
            if (!m_lossPercentage->IsEmpty())
                FollowPrice();
        }
    }
}

// Runs before the checks because they convert with atof and strtol, which stop at the first
// character that does not fit and would take "12abc" as 12. Disabled boxes are skipped, as the
// user could not correct them. Only the first bad box, in the order of the list, is reported.
bool CPMSRecordDlg::BoxesHoldNumbers()
{
    const char* amount = m_cash ? "cash amount" : m_dividend ? "dividend amount" : IsSell() ? "sell price" : "purchase price";
    const std::pair<CCustEditCtrl*, const char*> boxes[] = { { m_shares, "number of shares" }, { m_price, amount },
        { m_lossPercentage, "stop loss percentage" }, { m_stopLoss, "stop loss value" }, { m_charge, "charge" },
        { m_tax, "stamp duty percentage" } };
    for (const auto& [box, name] : boxes) {
        // An empty box is left to the checks, which say what it needs.
        if (!box->IsEnabled() || box->GetValue().Strip(wxString::both).empty() || box->HoldsNumber())
            continue;
        EndableMessageBox(FromCp1252(NotANumberMessage(name, ToCp1252(box->GetValue()))), "Warning",
            wxOK | wxICON_EXCLAMATION, this);
        // With the whole text selected, the next key typed replaces the bad entry.
        box->SetFocus();
        box->SelectAll();
        return false;
    }
    return true;
}

void CPMSRecordDlg::OnOk(wxCommandEvent&)
{
    if (!BoxesHoldNumbers())
        return;
    // Text typed into the date control has to be taken in before GetDate reads the date below.
    m_date->TakeTypedText();
    PMSRecordEntries entries;
    // The boxes hold Unicode while the record keeps code page 1252 bytes, so each text is
    // converted back, mirroring FromCp1252 in Fill.
    entries.name = ToCp1252(m_name->GetValue());
    entries.code = ToCp1252(m_code->GetValue());
    entries.date = m_date->GetDate();
    entries.time = ToCp1252(m_time->GetValue());
    entries.shares = ToCp1252(m_shares->GetValue());
    entries.price = ToCp1252(m_price->GetValue());
    entries.stopLoss = ToCp1252(m_stopLoss->GetValue());
    entries.comment = ToCp1252(m_comment->GetValue());
    PMSRecordMode mode;
    mode.type = m_type;
    mode.cash = m_cash;
    mode.dividend = m_dividend;
    mode.modifyingSell = m_modifyingSell;
    mode.modifying = m_modify;
    mode.portfolio = m_portfolio;
    // Taken anew at each press of OK, so a dialog left open past midnight is checked against the
    // new day.
    mode.today.SetToday();
    const auto field = [this](PMSField f) -> wxWindow* {
        switch (f) {
        case PMSField::Select:
            return FindWindow(kSelectId);
        case PMSField::Date:
            return m_date;
        case PMSField::Shares:
            return m_shares;
        case PMSField::Price:
            return m_price;
        case PMSField::StopLoss:
            return m_stopLoss;
        default:
            return nullptr;
        }
    };
    DialogPrompts prompts(this, field, m_log);
    // On failure the dialog stays open with the entries as typed, and m_record has not changed.
    if (!CheckPMSRecordEntries(entries, mode, &m_record, prompts))
        return;
    // Saved only once the checks have passed, so cancelled or refused entries do not alter the
    // defaults.
    SaveSettings();
    EndModal(wxID_OK);
}

void CPMSRecordDlg::SaveSettings()
{
    // The stop loss default is stored for a modified Buy too, which is why this comes before the
    // return for modified records. It needs an edited percentage, so one merely calculated from
    // the record does not become the default.
    if (IsBuy()) {
        const double loss = Value(m_lossPercentage);
        if (m_lossPercentageEdited && loss >= 0 && loss < 100)
            WriteFloat(kDefaultStopLoss, loss);
    }
    if (m_modify || (!IsBuy() && !IsSell()))
        return;
    const AutoCashNames& names = IsSell() ? kSellNames : kBuyNames;
    WriteInt(names.amount, m_amountCheck->GetValue());
    WriteInt(names.charge, m_chargeCheck->GetValue());
    // The charge is stored only while ticked, so unticking it keeps the last value for next time.
    // The tax percentage below works the same way.
    if (m_chargeCheck->GetValue())
        WriteFloat(names.chargeValue, Value(m_charge));
    if (IsBuy()) {
        WriteInt("AutoAddBuyTax", m_taxCheck->GetValue());
        if (m_taxCheck->GetValue())
            WriteFloat("AutoAddBuyTaxPercentage", Value(m_tax));
    }
}

// Reads the settings and not the boxes, so before a successful OK it would give the choices of an
// earlier transaction. Modified records, cash and dividends get a result with everything off.
AutoCashRecords CPMSRecordDlg::GetAutoCashRecords() const
{
    AutoCashRecords cash { false, false, 0, false, 0 };
    if (m_modify || (!IsBuy() && !IsSell()))
        return cash;
    const AutoCashNames& names = IsSell() ? kSellNames : kBuyNames;
    cash.amount = ReadInt(names.amount, 1) != 0;
    cash.charge = ReadInt(names.charge, 1) != 0;
    // The charge and the percentage are filled in even when their flags are false, so the caller
    // must look at the flags first.
    cash.chargeValue = ReadFloat(names.chargeValue, 15.0);
    cash.tax = IsBuy() && ReadInt("AutoAddBuyTax", 1) != 0;
    cash.taxPercentage = ReadFloat("AutoAddBuyTaxPercentage", 0.5);
    return cash;
}
