#pragma once
// What the create-database dialog holds and decides, apart from its window:
// the folder text, the sub-folder choice, when OK may be pressed, and the last
// folder chosen with "..." (kept in the settings as the chooser's start).

#include <string>

class CreateDbChoice {
public:
    const std::string& Folder() const { return m_folder; }
    // The folder box's text, as typed.
    void SetFolder(const std::string& folder) { m_folder = folder; }
    bool OkEnabled() const { return !m_folder.empty(); }

    bool SearchSubfolders() const { return m_subfolders; }
    void SetSearchSubfolders(bool search) { m_subfolders = search; }

    // Where "..." starts: the folder last chosen with it, else "".
    static std::string BrowseStartFolder();
    // A folder chosen with "...": it becomes the text and the next start.
    void FolderChosen(const std::string& folder);

private:
    std::string m_folder;
    bool m_subfolders = true;
};
