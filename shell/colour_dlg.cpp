/*
 * Shows the colour picker and keeps its swatches, preview and three number fields in step with one
 * CColourPickerModel. A swatch click or the add button changes the model through PickBasic,
 * PickCustom or AddToCustom, and ShowColour then redraws everything from it. Typing goes the other
 * way: OnComponentText feeds a field's text to the model and repaints just the preview, so the
 * text under the caret is left alone. Custom colours change only in the model's copy until OnOk
 * has it accepted.
 */
#include "shell/colour_dlg.h"

#include <functional>
#include <vector>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "foundation/error_message_sink.h"
#include "shell/colour_wx.h"
#include "shell/cust_edit_ctrl.h"

// A grid of colour cells; a click picks one. The picked cell has a dark frame.
class CColourSwatchGrid : public wxWindow {
public:
    static constexpr int kCell = 22;

    CColourSwatchGrid(wxWindow* parent, int id, int columns, std::function<void(int)> onPick)
        : wxWindow(parent, id)
        , m_columns(columns)
        , m_onPick(std::move(onPick))
    {
        // With this style wxWidgets does not erase the window first, so OnPaint must fill the
        // whole background itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CColourSwatchGrid::OnPaint, this);
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            // Whole cells down times the columns, plus whole cells across: with 8 columns a click
            // at x 50, y 30 is column 2 of row 1, index 10.
            const int index = e.GetY() / kCell * m_columns + e.GetX() / kCell;
            // Without the column check, a click to the right of the last column would pick a cell
            // of the next row.
            if (e.GetX() / kCell < m_columns && index < static_cast<int>(m_colours.size()))
                m_onPick(index);
        });
    }

    void SetColours(std::vector<ColourValue> colours, int selected)
    {
        m_colours = std::move(colours);
        m_selected = selected;
        // Rounds up so that a part-filled last row gets its height: 48 colours in 8 columns make 6
        // rows, 49 would make 7.
        const int rows = (static_cast<int>(m_colours.size()) + m_columns - 1) / m_columns;
        SetMinClientSize(wxSize(m_columns * kCell, rows * kCell));
        Refresh();
    }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxPaintDC dc(this);
        dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
        dc.Clear();
        for (int i = 0; i < static_cast<int>(m_colours.size()); ++i) {
            const wxRect cell(i % m_columns * kCell, i / m_columns * kCell, kCell, kCell);
            dc.SetPen(i == m_selected ? *wxBLACK_PEN : *wxGREY_PEN);
            dc.SetBrush(i == m_selected ? *wxBLACK_BRUSH : *wxTRANSPARENT_BRUSH);
            // The frame rectangle comes first, black and filled for the picked cell; the colour is
            // drawn over its middle. The picked cell's colour is inset by 4 instead of 3, which
            // leaves a wider black band around it.
            dc.DrawRectangle(wxRect(cell).Deflate(1));
            dc.SetPen(*wxGREY_PEN);
            dc.SetBrush(wxBrush(ToWxColour(m_colours[i])));
            dc.DrawRectangle(wxRect(cell).Deflate(i == m_selected ? 4 : 3));
        }
    }

    int m_columns;
    std::function<void(int)> m_onPick;
    std::vector<ColourValue> m_colours;
    // Index of the framed cell; -1 matches no cell, so nothing is framed.
    int m_selected = -1;
};

namespace {

// Indexed by the model's component number, as m_fields is, so the order must stay red, green,
// blue.
constexpr const char* kComponentNames[] = { "&Red:", "&Green:", "&Blue:" };

} // namespace

CColourDlg::CColourDlg(int x, int y, ColourValue initial, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Colour")
    , m_model(initial)
{
    auto* grids = new wxBoxSizer(wxVERTICAL);
    grids->Add(new wxStaticText(this, wxID_ANY, "&Basic colours:"), 0, wxBOTTOM, 4);
    m_basic = new CColourSwatchGrid(this, kBasicGridId, 8, [this](int i) { PickBasic(i); });
    grids->Add(m_basic, 0, wxBOTTOM, 10);
    grids->Add(new wxStaticText(this, wxID_ANY, "&Custom colours:"), 0, wxBOTTOM, 4);
    m_custom = new CColourSwatchGrid(this, kCustomGridId, 8, [this](int i) { PickCustom(i); });
    grids->Add(m_custom, 0, wxBOTTOM, 10);
    auto* add = new wxButton(this, kAddCustomId, "&Add to Custom Colours");
    grids->Add(add, 0, wxEXPAND);
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { AddToCustom(); });

    auto* right = new wxBoxSizer(wxVERTICAL);
    m_preview = new wxWindow(this, kPreviewId, wxDefaultPosition, wxSize(96, 64), wxBORDER_SIMPLE);
    right->Add(m_preview, 0, wxEXPAND | wxBOTTOM, 10);
    auto* fields = new wxFlexGridSizer(2, 6, 6);
    for (int i = 0; i < 3; ++i) {
        fields->Add(new wxStaticText(this, wxID_ANY, kComponentNames[i]), 0, wxALIGN_CENTRE_VERTICAL);
        // Relies on kRedId, kGreenId and kBlueId being consecutive in the enum.
        m_fields[i] = new CCustEditCtrl(this, kRedId + i);
        m_fields[i]->SetIntegerOnly(true);
        m_fields[i]->SetMaxLength(3);
        m_fields[i]->SetInitialSize(wxSize(m_fields[i]->GetTextExtent("00000").x + 16, -1));
        m_fields[i]->Bind(wxEVT_TEXT, [this, i](wxCommandEvent&) { OnComponentText(i); });
        // A field left with a value out of range shows the colour's own again.
        m_fields[i]->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) { ShowColour(); e.Skip(); });
        fields->Add(m_fields[i]);
    }
    right->Add(fields);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(grids, 0, wxALL, 10);
    body->Add(right, 0, wxALL, 10);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(body);
    top->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxEXPAND, 10);
    // Must run before SetSizerAndFit: it gives the swatch grids their colours and with them their
    // minimum sizes, which the fit needs.
    ShowColour();
    SetSizerAndFit(top);
    Bind(wxEVT_BUTTON, &CColourDlg::OnOk, this, wxID_OK);

    const int display = wxDisplay::GetFromPoint(wxPoint(x, y));
    // A point that lies on no display falls back to the first one. The client area leaves out the
    // taskbar, so the dialog does not open beneath it.
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    // The size is final only after the fit above, and PlacePicker needs it to keep the right and
    // bottom edges on the screen.
    const wxSize size = GetSize();
    const PickerPosition at = PlacePicker(x, y, size.x, size.y, area.x, area.y, area.width, area.height);
    Move(at.x, at.y);
}

// Redraws every control from the model. The flag makes OnComponentText ignore text events while
// the fields are being filled, so a half-updated set of fields cannot feed back into the model.
void CColourDlg::ShowColour()
{
    m_showingColour = true;
    const ColourValue colour = m_model.GetColour();
    const auto& basic = CColourPickerModel::BasicColours();
    int basicIndex = -1;
    // Stops at the first match; a colour that is not among the basic ones leaves -1 and no basic
    // swatch framed.
    for (int i = 0; i < CColourPickerModel::kBasicCount && basicIndex < 0; ++i)
        if (basic[i] == colour)
            basicIndex = i;
    m_basic->SetColours({ basic.begin(), basic.end() }, basicIndex);
    const auto& custom = m_model.GetCustomColours();
    // The frame here marks the slot the next "add" will fill, whatever colour that slot holds.
    m_custom->SetColours({ custom.begin(), custom.end() }, m_model.GetCustomSlot());
    m_preview->SetBackgroundColour(ToWxColour(colour));
    m_preview->Refresh();
    for (int i = 0; i < 3; ++i) {
        const wxString level = wxString::Format("%d", m_model.GetComponent(i));
        // Leaves a field that already shows the right level untouched, since setting its text
        // would disturb the caret and selection.
        if (m_fields[i]->GetValue() != level)
            m_fields[i]->ChangeValue(level);
    }
    m_showingColour = false;
}

// Text that is no level from 0 to 255, such as an empty field in the middle of typing, is refused
// by the model, and the preview keeps the last good colour.
void CColourDlg::OnComponentText(int component)
{
    if (!m_showingColour && m_model.SetComponent(component, m_fields[component]->GetValue().ToStdString())) {
        m_preview->SetBackgroundColour(ToWxColour(m_model.GetColour()));
        m_preview->Refresh();
    }
}

// The index must lie within the basic colours, as at() throws otherwise. The custom slot stays
// where it was.
void CColourDlg::PickBasic(int index)
{
    m_model.SetColour(CColourPickerModel::BasicColours().at(index));
    ShowColour();
}

void CColourDlg::PickCustom(int slot)
{
    m_model.SelectCustom(slot);
    ShowColour();
}

void CColourDlg::AddToCustom()
{
    m_model.AddToCustom();
    ShowColour();
}

void CColourDlg::OnOk(wxCommandEvent& event)
{
    // The fields' values are taken as typed; a field that holds no level keeps the colour.
    for (int i = 0; i < 3; ++i)
        m_model.SetComponent(i, m_fields[i]->GetValue().ToStdString());
    // A failed store is only reported: the dialog still closes, and the new custom colours stay in
    // use for as long as the program runs.
    if (!m_model.Accept())
        ShowErrorMessage("Colour", "The custom colours could not be stored in the settings.");
    // Lets wxDialog's own OK handling run, which closes the dialog.
    event.Skip();
}
