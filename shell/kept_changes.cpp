/*
 * Names the copy of unsaved changes after its file and asks the user what becomes of it. The
 * shorter AskAboutKeptChanges works out the copy's path and passes everything on to the longer
 * one.
 */
#include "shell/kept_changes.h"

#include <cstdio>

#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"

std::string KeptChangesPath(const std::string& file)
{
    return file + ".unsaved";
}

bool IsKeptChangesPath(std::string_view path)
{
    // Must match the suffix that KeptChangesPath adds, or lists would show the copies as files.
    return path.ends_with(".unsaved");
}

KeptChangesChoice AskAboutKeptChanges(wxWindow* parent, const std::string& what, const std::string& file,
    const wxString& caption, const std::function<void(const std::string&)>& log)
{
    return AskAboutKeptChanges(parent, what, file, KeptChangesPath(file), caption, log);
}

KeptChangesChoice AskAboutKeptChanges(wxWindow* parent, const std::string& what, const std::string& file,
    const std::string& kept, const wxString& caption, const std::function<void(const std::string&)>& log)
{
    EndableMessageDialog question(parent,
        // The paths on lines of their own: a long one cannot be wrapped and was cut off.
        FromCp1252("Changes to " + what + "\n" + file + "\ncould not be saved when the program last closed;\n"
            + "they were kept in " + kept + ".\n\nRestore them now, or discard them?\n"
            + "Cancel leaves them for the next opening."),
        caption, wxYES_NO | wxCANCEL | wxICON_WARNING);
    // New labels do not change the results: Restore still comes back as wxYES and Discard as wxNO.
    question.SetYesNoCancelLabels("&Restore", "&Discard", "Cancel");
    switch (question.Ask()) {
    case wxYES:
        // The copy is still on disk here; loading it is left to the caller.
        return KeptChangesChoice::Restore;
    case wxNO:
        std::remove(kept.c_str());
        log("The changes kept in " + kept + " are discarded");
        return KeptChangesChoice::Discard;
    // Any unclear ending lands here too, so the kept changes survive it.
    default:
        log("The changes kept in " + kept + " wait for the next opening");
        return KeptChangesChoice::Later;
    }
}
