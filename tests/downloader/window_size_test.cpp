/*
 * Checks on a real wxFrame that MoveWindowTo changes the position but not the size, and that a
 * null window gives false and a size of 0 by 0.
 */
#include "downloader/window_size.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include "tests/downloader/local_wx.h"

TEST(WindowSize, MovingKeepsTheSize)
{
    LocalWx wx;
    ASSERT_TRUE(wxTheApp);
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Pulldock", wxPoint(10, 10), wxSize(300, 200));
    wxSize before = GetWindowSize(frame);
    EXPECT_EQ(before, wxSize(300, 200));
    EXPECT_TRUE(MoveWindowTo(frame, 40, 50));
    EXPECT_EQ(frame->GetPosition(), wxPoint(40, 50));
    EXPECT_EQ(GetWindowSize(frame), before);
    EXPECT_FALSE(MoveWindowTo(nullptr, 1, 1));
    EXPECT_EQ(GetWindowSize(nullptr), wxSize(0, 0));
    // Destroy lets wxWidgets delete the frame itself, so no delete may follow.
    frame->Destroy();
}
