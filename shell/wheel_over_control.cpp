/*
 * Passes vertical wheel turns over a control to a callback, whether the event arrives at the
 * control or at its parent. OnWheelOverControl creates one WheelRouter per call, which lives until
 * the control is destroyed. StepListByWheel supplies a callback that moves a combo box through its
 * numbers.
 */
#include "shell/wheel_over_control.h"

#include <wx/combobox.h>
#include <wx/window.h>

namespace {

// Owned by the control's destruction; its bindings go with it.
class WheelRouter : public wxEvtHandler {
public:
    WheelRouter(wxWindow& control, std::function<bool(bool)> turn)
        : m_control(control)
        , m_turn(std::move(turn))
    {
    }

    void OnOwnWheel(wxMouseEvent& event)
    {
        if (!Turn(event))
            event.Skip();
    }
    void OnParentWheel(wxMouseEvent& event)
    {
        // The event position and GetRect are both in the parent's coordinates. Turn stands last,
        // so the callback runs only once the other tests have passed.
        if (!m_control.IsShownOnScreen() || !m_control.IsEnabled()
            || !m_control.GetRect().Contains(event.GetPosition()) || !Turn(event))
            event.Skip();
    }

private:
    bool Turn(const wxMouseEvent& event)
    {
        // The size of the rotation is ignored: one event is one step.
        return event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL && event.GetWheelRotation() != 0
            && m_turn(event.GetWheelRotation() > 0);
    }

    wxWindow& m_control;
    std::function<bool(bool)> m_turn;
};

} // namespace

void OnWheelOverControl(wxWindow& control, std::function<bool(bool up)> turn)
{
    auto* router = new WheelRouter(control, std::move(turn));
    control.Bind(wxEVT_MOUSEWHEEL, &WheelRouter::OnOwnWheel, router);
    // The parent may outlive the control. As the router is a wxEvtHandler, wxWidgets drops this
    // binding when the router is deleted.
    if (wxWindow* parent = control.GetParent())
        parent->Bind(wxEVT_MOUSEWHEEL, &WheelRouter::OnParentWheel, router);
    control.Bind(wxEVT_DESTROY, [router, &control](wxWindowDestroyEvent& event) {
        event.Skip();
        // Destroy events of child windows travel up to the control as well; the router must stay
        // until the control itself goes.
        if (event.GetEventObject() == &control)
            delete router;
    });
}

void StepListByWheel(wxComboBox& box)
{
    OnWheelOverControl(box, [&box](bool up) {
        double shown = 0;
        if (!box.GetValue().ToCDouble(&shown))
            return false;
        int chosen = wxNOT_FOUND;
        for (unsigned i = 0; i < box.GetCount(); ++i) {
            double listed = 0;
            if (!box.GetString(i).ToCDouble(&listed))
                continue;
            // Upwards the first larger number ends the search; downwards the last smaller one
            // wins, which is why the list must rise. With 5, 10 and 20 listed and 12 shown, up
            // gives 20 and down gives 10.
            if (up ? listed > shown : listed < shown) {
                chosen = static_cast<int>(i);
                if (up)
                    break;
            }
        }
        if (chosen == wxNOT_FOUND)
            return false;
        box.SetSelection(chosen);
        box.SetValue(box.GetString(static_cast<unsigned>(chosen)));
        return true;
    });
}
