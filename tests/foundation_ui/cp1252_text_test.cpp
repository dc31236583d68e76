#include "foundation/ui/cp1252_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/menuitem.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "tests/support/wx_screenshot.h"

namespace {

TEST(Cp1252TextTest, ConvertsBothWaysIncludingTheUpperHalf)
{
    struct Case {
        std::string bytes;
        wxString text;
    };
    for (const Case& c :
        { Case { "", "" }, Case { "FTSE 100", "FTSE 100" }, Case { "\x80 5", wxString::FromUTF8("€ 5") },
            Case { "\xa3 12.50", wxString::FromUTF8("£ 12.50") },
            Case { "Soci\xe9t\xe9", wxString::FromUTF8("Société") } }) {
        EXPECT_EQ(FromCp1252(c.bytes), c.text) << c.bytes;
        EXPECT_EQ(ToCp1252(c.text), c.bytes) << c.bytes;
    }
}

} // namespace

// Names and descriptions may hold "&" ("Point & figure", "R&D Holdings"): in a
// menu item, a static text or box, a check box or a button each shows as
// written, where the plain conversion would lose it to a mnemonic letter.
TEST(Cp1252TextTest, LabelsShowTextAsWritten)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Labels");
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    std::vector<wxControl*> controls;
    std::vector<std::unique_ptr<wxMenuItem>> items;
    const std::string texts[] = { "Point & figure, box size 0.07, reversal 3", "R&&D", "&",
        "Soci\xe9t\xe9 & Cie", "Plain text", "" };
    for (const std::string& text : texts) {
        const wxString label = LabelFromCp1252(text);
        auto* box = new wxStaticBoxSizer(wxVERTICAL, frame, label);
        controls.push_back(box->GetStaticBox());
        controls.push_back(new wxStaticText(box->GetStaticBox(), wxID_ANY, label));
        controls.push_back(new wxCheckBox(box->GetStaticBox(), wxID_ANY, label));
        controls.push_back(new wxButton(box->GetStaticBox(), wxID_ANY, label));
        for (size_t i = controls.size() - 3; i < controls.size(); ++i)
            box->Add(controls[i]);
        sizer->Add(box, 0, wxEXPAND);
        // A menu item always has a text.
        if (!text.empty()) {
            items.push_back(std::make_unique<wxMenuItem>(nullptr, wxID_ANY, label));
            EXPECT_EQ(items.back()->GetItemLabelText(), FromCp1252(text)) << text;
        }
    }
    frame->SetSizerAndFit(sizer);
    frame->Show();
    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->GetLabelText(), FromCp1252(texts[i / 4])) << texts[i / 4];
    EXPECT_TRUE(testsupport::TakeScreenshot(*frame, "labels_as_written"));
    frame->Destroy();
}
