#pragma once
// The print dialog's own Preview button. Left to GTK, it prints the pages to
// a file for an outside viewer, which need not be installed: the dialog then
// closes with nothing shown. While an object of this class lives, the button
// closes the dialog without printing and the program's own preview follows.

#include <functional>

#include <wx/modalhook.h>

class wxPrintData;

class PrintDialogPreview : private wxModalDialogHook {
public:
    // `printData` is the data the printer prints with, or a copy of it, which
    // shares the state of the run. `showPreview` runs once the dialog is gone.
    PrintDialogPreview(wxPrintData& printData, std::function<void()> showPreview);
    ~PrintDialogPreview() override;
    PrintDialogPreview(const PrintDialogPreview&) = delete;
    PrintDialogPreview& operator=(const PrintDialogPreview&) = delete;

    // Whether the Preview button was pressed.
    bool Previewed() const { return m_previewed; }

private:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override { }
    static int OnPreview(void* operation, void* preview, void* context, void* parent, void* self);
    static void OnReady(void* preview, void* context, void* self);

    wxPrintData& m_printData;
    std::function<void()> m_showPreview;
    void* m_operation = nullptr;
    bool m_previewed = false;
};
