/*
 * Asks what to do with a file that a save would write over, and finds another path when the user
 * wants one. AskReplaceSaveAsOrCancel turns the box's button into a ReplaceChoice. AskOtherFile
 * then asks for a file, completes its name through WithExtension and returns the path, or an empty
 * string when the user backs out. Nothing is written here.
 */
#include "foundation/ui/replace_question.h"

#include <filesystem>
#include <strings.h>

#include <wx/filedlg.h>

#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"

ReplaceChoice AskReplaceSaveAsOrCancel(wxWindow* parent, const wxString& text, const wxString& caption)
{
    EndableMessageDialog question(parent, text, caption, wxYES_NO | wxCANCEL | wxICON_WARNING);
    question.SetYesNoCancelLabels("&Replace", "Save &As...", "Cancel");
    switch (question.Ask()) {
    case wxYES:
        return ReplaceChoice::Replace;
    case wxNO:
        return ReplaceChoice::SaveAs;
    default:
        return ReplaceChoice::Cancel;
    }
}

std::string AskOtherFile(
    wxWindow* parent, const char* caption, const std::string& beside, const char* extension, const char* filter)
{
    const std::string folder = std::filesystem::path(beside).parent_path().string();
    const std::string chosen = ToCp1252(wxFileSelector(
        caption, FromCp1252(folder), wxString(), extension, filter, wxFD_SAVE | wxFD_OVERWRITE_PROMPT, parent));
    if (chosen.empty())
        return chosen;
    // With extension "txt", a typed "notes" becomes "notes.txt", which the file dialog never
    // checked, so an existing file of that name needs a question here.
    const std::string path = WithExtension(chosen, extension);
    // The file dialog asked about the name as typed, not about this one.
    std::error_code error;
    if (path != chosen && std::filesystem::exists(path, error)
        && EndableMessageBox(FromCp1252(path + " already exists.\nDo you want to replace it?"), caption,
               wxYES_NO | wxICON_WARNING, parent)
            != wxYES)
        return "";
    return path;
}

std::string WithExtension(const std::string& path, const char* extension)
{
    const std::string ending = std::string(".") + extension;
    // The size must be strictly larger, so a path that is only ".txt" counts as having no
    // extension and becomes ".txt.txt".
    const bool has = path.size() > ending.size()
        && strcasecmp(path.c_str() + path.size() - ending.size(), ending.c_str()) == 0;
    return has ? path : path + ending;
}

std::string ChangedOnDiskText(const std::string& what, const std::string& path, const std::string& replacing)
{
    // The path on a line of its own: a long one cannot be wrapped.
    return what + "\n" + path + "\nhas been changed by another program since it was read here.\n\n"
        + "Replace it with what you have here (" + replacing + "), or save yours under another "
        + "name and leave the file as it is?";
}
