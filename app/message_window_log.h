#pragma once
// The program's wx log (wxLogMessage, and wx's own errors) goes to the message
// window, with stderr while there is none: wx's default shows each line in a
// box of the desktop's own, which the program cannot end when it is asked to
// quit, and which waits for a person during an unattended update.

#include <wx/log.h>

class MessageWindowLog : public wxLog {
protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo& info) override;
};
