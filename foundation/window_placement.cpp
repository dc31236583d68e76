/*
 * Judges whether a remembered window corner still falls on a screen, fits a window to the screen
 * that shows it, and keeps the corner as two integers in the registry. The test for a window with
 * a size and the fitting probe the same two points near the top corners, so a window that passes
 * can also be fitted. Load must run before Save, because it records the key and name that Save
 * writes under.
 */
#include "foundation/window_placement.h"

#include <algorithm>

#include "foundation/registry_helpers.h"

namespace {

constexpr int kInset = 8;
constexpr size_t kMaxText = 127;
constexpr int kLowest = -40;
constexpr int kHighest = 7999;

const ScreenRect* ScreenAt(int px, int py, const std::vector<ScreenRect>& screens)
{
    for (const ScreenRect& screen : screens)
        if (screen.Contains(px, py))
            return &screen;
    return nullptr;
}

bool OnAnyScreen(int px, int py, const std::vector<ScreenRect>& screens)
{
    return ScreenAt(px, py, screens) != nullptr;
}

std::string ValueName(const std::string& name, const char* axis)
{
    return name + "_" + axis + "Pos";
}

void SaveIfInRange(const std::string& key, const std::string& valueName, int value)
{
    if (value >= kLowest && value <= kHighest)
        SetRegValueInt(HKEY_CURRENT_USER, key.c_str(), valueName.c_str(), value);
}

} // namespace

bool IsWindowPositionOnMonitor(int x, int y, int width, int height, const std::vector<ScreenRect>& screens)
{
    if (width <= 0 || height <= 0)
        return (x != 0 || y != 0) && OnAnyScreen(x, y, screens);
    // A window at x = -700 that is 800 wide can pass on a screen starting at 0 by its right point:
    // -700 + 800 - 8 = 92.
    return OnAnyScreen(x + kInset, y + kInset, screens)
        || OnAnyScreen(x + width - kInset, y + kInset, screens);
}

ScreenRect FitOnScreen(const ScreenRect& window, const std::vector<ScreenRect>& screens)
{
    const ScreenRect* screen = ScreenAt(window.x + kInset, window.y + kInset, screens);
    if (!screen)
        screen = ScreenAt(window.x + window.width - kInset, window.y + kInset, screens);
    if (!screen)
        return window;
    ScreenRect fitted = window;
    fitted.width = std::min(window.width, screen->width);
    fitted.height = std::min(window.height, screen->height);
    // The size is cut first so that the upper bound cannot fall below the lower one, which
    // std::clamp requires. On a screen from 0 to 1920, a window at 1500 that is 800 wide moves to
    // 1120.
    fitted.x = std::clamp(window.x, screen->x, screen->x + screen->width - fitted.width);
    fitted.y = std::clamp(window.y, screen->y, screen->y + screen->height - fitted.height);
    return fitted;
}

void WindowPlacementValues::Load(const char* key, const char* name)
{
    x = y = 0;
    m_key.clear();
    m_name.clear();
    if (!key || !name)
        return;
    m_key = std::string(key).substr(0, kMaxText);
    m_name = std::string(name).substr(0, kMaxText);
    GetRegValueInt(HKEY_CURRENT_USER, m_key.c_str(), ValueName(m_name, "x").c_str(), &x);
    GetRegValueInt(HKEY_CURRENT_USER, m_key.c_str(), ValueName(m_name, "y").c_str(), &y);
}

void WindowPlacementValues::Save() const
{
    if (m_key.empty() || m_name.empty())
        return;
    // The axes are checked apart: with x at -32000 and y at 50, y is written and the stored x
    // stays as it was.
    SaveIfInRange(m_key, ValueName(m_name, "x"), x);
    SaveIfInRange(m_key, ValueName(m_name, "y"), y);
}
