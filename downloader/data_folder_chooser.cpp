/*
 * Asks the three questions of the data-folder search through wxWidgets dialogs: a notice, a folder
 * browser and an OK/Cancel box. Browse carries the caller's string through a fixed buffer to
 * BrowseForFolder and copies it back only on success, so a cancelled dialog leaves the caller's
 * folder as it was.
 */
#include "downloader/data_folder_chooser.h"

#include <cstdio>

#include <wx/dirdlg.h>

#include "foundation/ui/cp1252_text.h"
#include "foundation/ui/endable_message_box.h"

namespace {

// BrowseForFolder is not told the size of its folder argument, so each buffer passed to it must
// have this room.
constexpr size_t kFolderCapacity = 512;

} // namespace

int BrowseForFolder(wxWindow* owner, const char* title, char* folder, bool newStyle, long extraFlags)
{
    if (!folder)
        return 0;
    long style = wxDD_DEFAULT_STYLE | extraFlags;
    if (!newStyle)
        style |= wxDD_DIR_MUST_EXIST;
    wxDirDialog dialog(owner, FromCp1252(title ? title : ""), FromCp1252(folder), style);
    if (dialog.ShowModal() != wxID_OK)
        return 0;
    std::string chosen = ToCp1252(dialog.GetPath());
    // 511 characters and the terminating null just fill the buffer. A longer path counts as a
    // cancel, since a cut one would name another folder.
    if (chosen.empty() || chosen.size() >= kFolderCapacity)
        return 0;
    std::snprintf(folder, kFolderCapacity, "%s", chosen.c_str());
    return 1;
}

void CWxDataFolderChooser::ShowNotFound()
{
    EndableMessageBox("Unable to locate the Kelvane data folder.\n"
                      "Please browse to its location in the next dialog to specify its location.",
        "Information", wxOK | wxICON_WARNING);
}

bool CWxDataFolderChooser::Browse(std::string& folder)
{
    char buffer[kFolderCapacity] = {};
    std::snprintf(buffer, sizeof buffer, "%s", folder.c_str());
    if (!BrowseForFolder(nullptr, "Browse to Kelvane data folder", buffer, true, 0))
        return false;
    folder = buffer;
    return true;
}

bool CWxDataFolderChooser::AskTryAgain()
{
    return EndableMessageBox(
               "That does not appear to be the Kelvane data folder (path should contain a '/data' "
               "subfolder).\nTry to find it again?",
               "Information", wxOK | wxCANCEL)
        == wxOK;
}
