/*
 * Checks how a window's top-left corner is restored from the registry, captured and saved again.
 * Init ties a CWindowPosition to a window, a key and a name, and reads the stored corner, moving
 * the window there if the corner is usable. CaptureCurrent then takes the corner the window has
 * now, and Save writes it under the same name. The corner is held in the object itself, so it
 * outlasts the window.
 */
#include "foundation/ui/window_position.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>

#include "foundation/registry_helpers.h"

namespace {

constexpr const char* kKey = "Software\\Marrowgate\\Kelvane";

struct WindowFixture : ::testing::Test {
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Browser", wxPoint(30, 40), wxSize(400, 300));
        frame->Show();
        // Lets the pending show events run before a test reads or moves the window.
        wxTheApp->Yield();
    }
    void TearDown() override { frame->Destroy(); }

    void Store(const char* name, int x, int y)
    {
        // The name becomes the prefix of two values: "Saved" is stored as Saved_xPos and
        // Saved_yPos.
        SetRegValueInt(HKEY_CURRENT_USER, kKey, (std::string(name) + "_xPos").c_str(), x);
        SetRegValueInt(HKEY_CURRENT_USER, kKey, (std::string(name) + "_yPos").c_str(), y);
    }

    wxFrame* frame = nullptr;
};

TEST_F(WindowFixture, RestoresAVisibleCornerOnly)
{
    const wxPoint opened = frame->GetPosition();
    struct Case {
        const char* name;
        int x, y;
        bool moves;
    };
    for (const Case& c : { Case { "Unsaved", 0, 0, false }, { "OffScreen", 5000, 3000, false },
             { "Saved", 200, 150, true } }) {
        // The cases share one frame, so each starts from the opened corner; a stored 0, 0 counts
        // as no corner and 5000, 3000 as off the screen, and both must leave it there.
        frame->Move(opened);
        Store(c.name, c.x, c.y);
        CWindowPosition position;
        position.Init(frame, kKey, c.name);
        EXPECT_EQ(frame->GetPosition(), c.moves ? wxPoint(c.x, c.y) : opened) << c.name;
    }
}

TEST_F(WindowFixture, CapturesAndSavesTheCorner)
{
    CWindowPosition position;
    position.Init(frame, kKey, "Captured");
    frame->Move(210, 120);
    position.CaptureCurrent();
    position.Save();
    int x = 0, y = 0;
    GetRegValueInt(HKEY_CURRENT_USER, kKey, "Captured_xPos", &x);
    GetRegValueInt(HKEY_CURRENT_USER, kKey, "Captured_yPos", &y);
    EXPECT_EQ(wxPoint(x, y), wxPoint(210, 120));
}

// Without a window, or once its window is gone, the position keeps the corner
// it has and reads nothing from a window that is no more.
TEST(WindowPositionTest, OutlivesItsWindowAndToleratesNone)
{
    SetRegValueInt(HKEY_CURRENT_USER, kKey, "NoWindow_xPos", 70);
    SetRegValueInt(HKEY_CURRENT_USER, kKey, "NoWindow_yPos", 80);
    CWindowPosition position;
    position.Init(nullptr, kKey, "NoWindow");
    position.Restore();
    position.CaptureCurrent();
    EXPECT_EQ(wxPoint(position.X(), position.Y()), wxPoint(70, 80));
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "short-lived", wxPoint(30, 40), wxSize(200, 100));
        position.Init(frame, kKey, "ShortLived");
        frame->Move(150, 110);
        position.CaptureCurrent();
        // Destroy would put off deleting a top-level window until idle time; a plain delete makes
        // it gone before the calls below.
        delete frame;
    }
    position.CaptureCurrent();
    position.Restore();
    EXPECT_EQ(wxPoint(position.X(), position.Y()), wxPoint(150, 110)) << "the corner the window last had";
    position.Save();
    int x = 0, y = 0;
    GetRegValueInt(HKEY_CURRENT_USER, kKey, "ShortLived_xPos", &x);
    GetRegValueInt(HKEY_CURRENT_USER, kKey, "ShortLived_yPos", &y);
    EXPECT_EQ(wxPoint(x, y), wxPoint(150, 110));
}

} // namespace
