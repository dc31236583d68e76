#pragma once
// Counts the modal dialogs open in the program, the desktop's own boxes and
// choosers included: their loops are not wx event loops, so a window closed
// while one runs looks closed from the outer loop and is destroyed under them.
// Each of our own comes to the top once it shows.

#include <wx/modalhook.h>

class ModalDialogCounter : public wxModalDialogHook {
public:
    ModalDialogCounter();
    ~ModalDialogCounter() override;

    int Open() const { return m_open; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    int m_open = 0;
};
