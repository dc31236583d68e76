#pragma once
// A report list scrolled sideways as the user's drag of its scroll bar does
// (GTK moves the bar, and the list hears of it as of the user's drag), and
// the scroll position the list's column header was last painted at: the
// header draws its titles shifted by that position, the rows by the current
// one. A window's picture drawn afresh for a screenshot cannot show a header
// left behind, which only the screen shows. Only for the generic list of GTK
// builds, in test programs built with wxWidgets.

#include <dlfcn.h>

#include <optional>

#include <wx/listctrl.h>
#include <wx/weakref.h>

namespace testsupport {

// Moves the list's horizontal scroll bar to the position, in scroll units.
inline bool DragHorizontalScrollBar(wxListCtrl& list, double position)
{
    const auto call = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
    const auto bar = reinterpret_cast<void* (*)(void*)>(call("gtk_scrolled_window_get_hscrollbar"));
    const auto setValue = reinterpret_cast<void (*)(void*, double)>(call("gtk_range_set_value"));
    void* range = bar ? bar(list.GetHandle()) : nullptr;
    if (!range || !setValue)
        return false;
    setValue(range, position);
    return true;
}

class ListHeaderPaints {
public:
    explicit ListHeaderPaints(wxListCtrl& list)
        : m_list(&list)
    {
        // Two windows of its own: the header above the rows.
        const wxWindowList& children = list.GetChildren();
        if (children.size() == 2)
            m_header = children[0]->GetPosition().y < children[1]->GetPosition().y ? children[0] : children[1];
        if (m_header)
            m_header->Bind(wxEVT_PAINT, &ListHeaderPaints::OnPaint, this);
    }
    ~ListHeaderPaints()
    {
        if (m_header)
            m_header->Unbind(wxEVT_PAINT, &ListHeaderPaints::OnPaint, this);
    }
    ListHeaderPaints(const ListHeaderPaints&) = delete;
    ListHeaderPaints& operator=(const ListHeaderPaints&) = delete;

    bool HasHeader() const { return m_header != nullptr; }
    // Whether the header was last painted where the rows now are.
    bool ShowsCurrentPosition() const { return m_paintedAt && *m_paintedAt == Position(); }
    std::optional<int> PaintedAt() const { return m_paintedAt; }
    int Position() const
    {
        int x = 0;
        if (m_list)
            m_list->GetViewStart(&x, nullptr);
        return x;
    }

private:
    void OnPaint(wxPaintEvent& event)
    {
        m_paintedAt = Position();
        event.Skip();
    }

    wxWeakRef<wxListCtrl> m_list;
    wxWeakRef<wxWindow> m_header;
    std::optional<int> m_paintedAt;
};

} // namespace testsupport
