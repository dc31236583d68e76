/*
 * Checks that CentreCursorOnControl moves the real mouse pointer to the middle of a control found
 * by its id, and leaves it alone when there is no dialog or no such control.
 */
#include "foundation/ui/centre_cursor.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/utils.h>

namespace {

TEST(CentreCursorTest, PointerGoesToTheMiddleOfTheControl)
{
    auto* dialog = new wxDialog(nullptr, wxID_ANY, "Question", wxPoint(100, 100), wxSize(300, 200));
    auto* panel = new wxPanel(dialog);
    auto* button = new wxButton(panel, 1466, "OK", wxPoint(40, 50), wxSize(81, 31));
    dialog->Show();
    wxTheApp->Yield();

    // An odd height puts the point below the middle line, as integer halving from the bottom does.
    const wxRect rect = button->GetScreenRect();
    // The offsets expected below hold for this size only: 81 / 2 is 40, and 31 - 31 / 2 is 16.
    ASSERT_EQ(rect.GetSize(), wxSize(81, 31));
    CentreCursorOnControl(dialog, 1466);
    wxTheApp->Yield();
    const wxPoint pointer = wxGetMousePosition();
    EXPECT_EQ(pointer, wxPoint(rect.x + 40, rect.y + 16));

    CentreCursorOnControl(dialog, 999);
    CentreCursorOnControl(nullptr, 1466);
    EXPECT_EQ(wxGetMousePosition(), pointer) << "a missing dialog or control moves nothing";
    dialog->Destroy();
}

} // namespace
