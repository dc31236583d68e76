#include "foundation/window_placement.h"

#include "foundation/registry_helpers.h"

namespace {

constexpr int kInset = 8;
constexpr size_t kMaxText = 127;
constexpr int kLowest = -40;
constexpr int kHighest = 7999;

bool OnAnyScreen(int px, int py, const std::vector<ScreenRect>& screens)
{
    for (const ScreenRect& screen : screens)
        if (screen.Contains(px, py))
            return true;
    return false;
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
    return OnAnyScreen(x + kInset, y + kInset, screens)
        || OnAnyScreen(x + width - kInset, y + kInset, screens);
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
    SaveIfInRange(m_key, ValueName(m_name, "x"), x);
    SaveIfInRange(m_key, ValueName(m_name, "y"), y);
}
