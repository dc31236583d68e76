#pragma once
// Opens the data folder in the desktop's file manager, for the Tools menu's
// Explorer and the Data page's "Explore Data Folder...": the user is told
// when it cannot be opened.

void ExploreDataFolder();
