/*
 * Hands the current data folder to the desktop opener; when there is no folder, it does nothing.
 */
#include "app/data_folder_explorer.h"

#include "foundation/ui/desktop_opener.h"
#include "pricedata/price_data_library.h"

void ExploreDataFolder()
{
    if (const char* folder = GetDataDirectory())
        OpenWithDesktopOrTell(folder, "the data folder", "Kelvane");
}
