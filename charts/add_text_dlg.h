#pragma once
// "Add Text": edits one text annotation while the user watches. Each keystroke,
// colour and font choice goes to the annotation at once and the chart shows it.
// It starts on a new annotation of its own; SetAnnotation hands it an existing
// one of the chart instead, which it never deletes. OK keeps the colour and
// font as the next annotation's start.

#include <functional>
#include <memory>

#include <wx/dialog.h>

#include "charts/add_text_style.h"
#include "charts/chart_text_annotation.h"
#include "foundation/dlg_showing_indicator.h"

class CColorButton;
class wxTextCtrl;

class CAddTextDlg : public wxDialog {
public:
    enum { kColourId = 1201, kTextId = 1202, kFontId = 1218 };

    // `redraw` shows the annotation as it now is; null skips it.
    CAddTextDlg(wxWindow* parent, std::function<void()> redraw);

    void SetAnnotation(CChartTextAnnotation* existing);
    // Places the dialog's annotation at a client point.
    void SetPosition(ChartPoint p);
    CChartTextAnnotation* GetAnnotation() const { return m_annotation; }
    // The new annotation, for the caller to keep; null for an existing one.
    std::unique_ptr<CChartTextAnnotation> TakeAnnotation() { return std::move(m_own); }

    wxTextCtrl* TextBox() const { return m_edit; }
    // The font the annotation and the text box take, as the font dialog's OK gives it.
    void ApplyFont(const AddTextStyle& font);

private:
    void ShowAnnotation();
    void OnText(wxCommandEvent& event);
    void OnColour(wxCommandEvent& event);
    void OnFont(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void Redraw() const;

    CDlgShowingIndicator m_showing;
    AddTextStyle m_style;
    std::unique_ptr<CChartTextAnnotation> m_own;
    CChartTextAnnotation* m_annotation = nullptr;
    std::function<void()> m_redraw;
    wxTextCtrl* m_edit = nullptr;
    CColorButton* m_colour = nullptr;
};
