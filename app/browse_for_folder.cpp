/*
 * Shows a modal folder dialog, converting the caller's Windows-1252 text for wxWidgets and the
 * chosen path back.
 */
#include "app/browse_for_folder.h"

#include <wx/dirdlg.h>

#include "foundation/text_copy.h"
#include "foundation/ui/cp1252_text.h"

int BrowseForFolder(
    wxWindow* owner, const char* title, char* folder, unsigned long size, bool newStyle, unsigned extraFlags)
{
    if (!folder)
        return 0;
    // Either newStyle or the 0x40 bit is enough; with neither, the user must pick an existing
    // folder.
    const bool canMakeFolders = newStyle || (extraFlags & kBrowseNewFolderButton) != 0;
    wxDirDialog dialog(owner, FromCp1252(title ? title : ""), FromCp1252(folder),
        canMakeFolders ? wxDD_DEFAULT_STYLE : wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return 0;
    return CopyTextIfFits(ToCp1252(dialog.GetPath()), folder, size) ? 1 : 0;
}
