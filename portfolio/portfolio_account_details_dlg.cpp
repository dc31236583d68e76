/*
 * Builds a form of text boxes from constant tables, fills it from a portfolio's details and reads
 * it back as one CAccountDetails value when the user leaves. The state the methods share is
 * m_boxes, indexed by field: AddBoxes fills it, and the constructor, Entries and the two address
 * handlers use its pointers without a null test, so AddBoxes has to run first and a new field
 * needs a box there. Stored text is code page 1252, so it is converted on its way into the boxes
 * and again on its way out. OK, or Yes to the question on leaving, writes to the portfolio.
 */
#include "portfolio/portfolio_account_details_dlg.h"

#include <algorithm>
#include <span>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"
#include "platform/process.h"
#include "shell/web_address.h"

namespace {

using Field = CAccountDetails::Field;

// One single-line text box. Table order is the order on screen, and since an empty label joins the
// row already begun, the first entry of a table must have a label.
struct BoxSpec {
    Field field;
    int id;
    const char* label; // empty: beside the box before it
    const char* tip;
};

constexpr BoxSpec kBrokerBoxes[] = {
    { CAccountDetails::BrokerName, CPortfolioAccountDetailsDlg::kBrokerNameId,
        "Broker name:", "Broker name" },
    { CAccountDetails::BrokerAddress, CPortfolioAccountDetailsDlg::kBrokerAddressId, "Broker address:", "" },
    { CAccountDetails::Telephone1, CPortfolioAccountDetailsDlg::kTelephone1Id, "Telephone number(s):", "" },
    { CAccountDetails::Telephone2, CPortfolioAccountDetailsDlg::kTelephone2Id, "", "" },
    { CAccountDetails::Fax, CPortfolioAccountDetailsDlg::kFaxId, "Fax number:", "" },
    { CAccountDetails::Email, CPortfolioAccountDetailsDlg::kEmailId, "Email:", "" },
    { CAccountDetails::WebAddress, CPortfolioAccountDetailsDlg::kWebAddressId, "Web site:", "" },
};
constexpr BoxSpec kAccountBoxes[] = {
    { CAccountDetails::AccountNumber, CPortfolioAccountDetailsDlg::kAccountNumberId, "Account number:", "" },
    { CAccountDetails::AccountPassword, CPortfolioAccountDetailsDlg::kAccountPasswordId,
        "Account password:", "" },
};

// A button for the third column. It is looked up by the field of the last box in a row, so one
// tied to Telephone1, which shares its row with Telephone2, would not be found.
struct FieldButtonSpec {
    Field besideField;
    int id;
    const char* label;
    const char* tip;
};

constexpr FieldButtonSpec kButtons[] = {
    { CAccountDetails::Email, CPortfolioAccountDetailsDlg::kSendEmailId, "Send Email...",
        "Opens an email that will be sent to this address" },
    { CAccountDetails::WebAddress, CPortfolioAccountDetailsDlg::kGoToId, "Go To...",
        "Opens this URL in the default web browser" },
};

// For text handed to the desktop's opener; text bound for the portfolio goes through ToCp1252
// instead.
std::string Utf8(const wxTextCtrl* box)
{
    return box->GetValue().utf8_string();
}

} // namespace

CPortfolioAccountDetailsDlg::CPortfolioAccountDetailsDlg(CPortfolio* portfolio, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Broker Account Details", wxDefaultPosition, wxDefaultSize,
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    , m_portfolio(portfolio)
    , m_opener(platform::OpenWithDesktop)
{
    AddBoxes();
    const CAccountDetails shown(portfolio);
    // ChangeValue, unlike SetValue, sends no text event, so filling the form does not look like
    // typing.
    for (int field = 0; field < CAccountDetails::kFieldCount; ++field)
        m_boxes[field]->ChangeValue(FromCp1252(shown.Get(static_cast<Field>(field))));
    // The end of the notes in view, where the user goes on writing.
    CallAfter([this] {
        m_boxes[CAccountDetails::Notes]->ShowPosition(m_boxes[CAccountDetails::Notes]->GetLastPosition());
    });
    Bind(wxEVT_BUTTON, &CPortfolioAccountDetailsDlg::OnOk, this, wxID_OK);
    // The close box and Escape also arrive as wxID_CANCEL, so those ways out ask about changes
    // too. The handlers do not skip the event, which leaves ending the dialog to them.
    Bind(wxEVT_BUTTON, &CPortfolioAccountDetailsDlg::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_BUTTON, &CPortfolioAccountDetailsDlg::OnSendEmail, this, kSendEmailId);
    Bind(wxEVT_BUTTON, &CPortfolioAccountDetailsDlg::OnGoTo, this, kGoToId);
}

void CPortfolioAccountDetailsDlg::AddBoxes()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const auto addGroup = [&](const char* title, std::span<const BoxSpec> specs) {
        auto* group = new wxStaticBoxSizer(wxVERTICAL, this, title);
        wxWindow* frame = group->GetStaticBox();
        // Label, the row's boxes, and the button beside them or nothing.
        auto* grid = new wxFlexGridSizer(3, wxSize(8, 6));
        // Only the column with the boxes takes up extra width; labels and buttons keep theirs.
        grid->AddGrowableCol(1);
        wxBoxSizer* row = nullptr;
        for (size_t i = 0; i < specs.size(); ++i) {
            const BoxSpec& spec = specs[i];
            // The telephone row shows both branches: Telephone1 has a label and starts a row,
            // Telephone2 has none and is put into that same row after a gap of 6.
            if (*spec.label) {
                grid->Add(new wxStaticText(frame, wxID_ANY, spec.label), 0, wxALIGN_CENTER_VERTICAL);
                row = new wxBoxSizer(wxHORIZONTAL);
                grid->Add(row, 1, wxEXPAND);
            } else {
                row->AddSpacer(6);
            }
            auto* box = new wxTextCtrl(frame, spec.id);
            box->SetMaxLength(CAccountDetails::MaxLength(spec.field));
            box->SetToolTip(spec.tip);
            m_boxes[spec.field] = box;
            row->Add(box, 1, wxEXPAND);
            // The third cell is filled once per row, after its last box. Filling it after
            // Telephone1 would give that row a cell too many and shift the rows below.
            if (i + 1 < specs.size() && !*specs[i + 1].label)
                continue; // the next box stands in this row
            const auto button = std::find_if(std::begin(kButtons), std::end(kButtons),
                [&spec](const FieldButtonSpec& b) { return b.besideField == spec.field; });
            if (button == std::end(kButtons)) {
                // The grid places its items by count, three to a row, so an empty cell is needed
                // or the next label would land in the button column.
                grid->AddSpacer(0);
                continue;
            }
            auto* control = new wxButton(frame, button->id, button->label);
            control->SetToolTip(button->tip);
            grid->Add(control, 0, wxEXPAND);
        }
        group->Add(grid, 1, wxALL | wxEXPAND, 6);
        sizer->Add(group, 0, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 12);
    };
    addGroup("Broker details", kBrokerBoxes);
    addGroup("Broker account details", kAccountBoxes);

    sizer->Add(new wxStaticText(this, wxID_ANY, "Notes:"), 0, wxLEFT | wxRIGHT | wxTOP, 12);
    auto* notes = new wxTextCtrl(
        this, kNotesId, wxString(), wxDefaultPosition, wxSize(-1, 110), wxTE_MULTILINE | wxVSCROLL);
    m_boxes[CAccountDetails::Notes] = notes;
    // The notes have proportion 1 and the groups above have 0, so a taller dialog gives its extra
    // height to the notes.
    sizer->Add(notes, 1, wxLEFT | wxRIGHT | wxTOP | wxEXPAND, 12);
    sizer->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 12);
    SetSizer(sizer);
    SetMinSize(wxSize(560, -1));
    Fit();
}

CAccountDetails CPortfolioAccountDetailsDlg::Entries() const
{
    // Starts from no portfolio; the loop then sets each field from its box.
    CAccountDetails entries(nullptr);
    for (int field = 0; field < CAccountDetails::kFieldCount; ++field)
        entries.Set(static_cast<Field>(field), ToCp1252(m_boxes[field]->GetValue()));
    return entries;
}

void CPortfolioAccountDetailsDlg::OnOk(wxCommandEvent&)
{
    Entries().StoreInto(m_portfolio);
    EndModal(wxID_OK);
}

// Reads the boxes once, so the values compared with the portfolio are the ones stored on Yes.
void CPortfolioAccountDetailsDlg::OnCancel(wxCommandEvent&)
{
    const CAccountDetails entries = Entries();
    if (!entries.DiffersFrom(m_portfolio)) {
        EndModal(wxID_CANCEL);
        return;
    }
    const wxString caption = wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Kelvane");
    switch (EndableMessageBox("Save changes?", caption, wxYES_NO | wxCANCEL | wxICON_QUESTION, this)) {
    // Ends with wxID_OK rather than wxID_CANCEL, because the caller has to learn that the
    // portfolio changed.
    case wxYES:
        entries.StoreInto(m_portfolio);
        EndModal(wxID_OK);
        break;
    case wxNO:
        EndModal(wxID_CANCEL);
        break;
    default:
        break; // the user goes on editing
    }
}

void CPortfolioAccountDetailsDlg::OnSendEmail(wxCommandEvent&)
{
    m_opener(MailtoAddress(Utf8(m_boxes[CAccountDetails::Email])));
}

void CPortfolioAccountDetailsDlg::OnGoTo(wxCommandEvent&)
{
    const std::string typed = Utf8(m_boxes[CAccountDetails::WebAddress]);
    // An empty box is passed over in silence; the bell is kept for text that was typed but gives
    // no web page address.
    if (typed.empty())
        return;
    const std::string address = WebPageAddress(typed);
    if (address.empty())
        wxBell(); // not a web page: nothing else is handed to the desktop
    else
        m_opener(address);
}
