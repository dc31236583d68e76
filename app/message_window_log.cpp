/*
 * Passes wxWidgets log lines, converted to code page 1252, to the user's message log, or to
 * standard error while there is no main window.
 */
#include "app/message_window_log.h"

#include <cstdio>

#include "database/program_functions.h"
#include "foundation/ui/cp1252_text.h"

void MessageWindowLog::DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&)
{
    if (level > wxLOG_Info)
        return; // debugging and tracing lines are for developers
    const std::string line = ToCp1252(text);
    if (GetMainWindow() != nullptr)
        LogUserMessage(line.c_str());
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}
