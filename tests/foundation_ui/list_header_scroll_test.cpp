#include "foundation/ui/list_header_scroll.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listctrl.h>

#include "tests/support/list_header_paints.h"
#include "tests/support/wx_pump.h"

namespace {

// A list narrower than its columns, its scroll bar dragged step by step: the
// header is painted where the rows have gone after every step. Without the
// helper the toolkit paints it where they were before the step.
TEST(ListHeaderScrollTest, TheHeaderFollowsEveryStepOfASidewaysDrag)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "List", wxPoint(50, 50), wxSize(300, 200));
    auto* list = new wxListCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
    for (int column = 0; column < 6; ++column)
        list->InsertColumn(column, wxString::Format("Column %d", column), wxLIST_FORMAT_LEFT, 200);
    list->InsertItem(0, "first");
    KeepListHeaderWithRows(*list);
    frame->Show();
    testsupport::ListHeaderPaints header(*list);
    ASSERT_TRUE(header.HasHeader());
    ASSERT_TRUE(testsupport::PumpUntil([&] { return header.PaintedAt().has_value(); }));
    for (const double position : { 3.0, 10.0, 4.0, 30.0 }) {
        SCOPED_TRACE(position);
        ASSERT_TRUE(testsupport::DragHorizontalScrollBar(*list, position));
        ASSERT_TRUE(testsupport::PumpUntil([&] { return header.Position() == static_cast<int>(position); }));
        EXPECT_TRUE(testsupport::PumpUntil([&] { return header.ShowsCurrentPosition(); }))
            << "the header was last painted at " << header.PaintedAt().value_or(-1);
    }
    testsupport::DestroyAndPump(frame);
}

} // namespace
