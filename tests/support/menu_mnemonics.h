#pragma once
// Menu letters: within one menu no two items may share the letter their "&"
// marks, or Alt and that letter never reaches the second of them.

#include <wx/menu.h>

#include <map>
#include <string>
#include <vector>

#include "shell/menu_letter.h"

namespace testsupport {

// One line per letter that two labels of one list share.
inline void AddMnemonicClashes(
    const std::string& where, const std::vector<wxString>& labels, std::vector<std::string>* clashes)
{
    std::map<char, wxString> seen;
    for (const wxString& label : labels) {
        const char letter = MenuLabelLetter(label);
        if (letter == 0)
            continue;
        auto [it, fresh] = seen.emplace(letter, label);
        if (!fresh)
            clashes->push_back(where + ": '" + letter + "' in \"" + it->second.ToStdString() + "\" and \""
                + label.ToStdString() + "\"");
    }
}

// The clashes of a menu and of its submenus, each named by its path.
inline std::vector<std::string> MenuMnemonicClashes(const wxMenu& menu, const std::string& where)
{
    std::vector<std::string> clashes;
    std::vector<wxString> labels;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        labels.push_back(item->GetItemLabel().BeforeFirst('\t'));
        if (wxMenu* sub = item->GetSubMenu()) {
            auto inner = MenuMnemonicClashes(*sub, where + "/" + item->GetItemLabelText().ToStdString());
            clashes.insert(clashes.end(), inner.begin(), inner.end());
        }
    }
    AddMnemonicClashes(where, labels, &clashes);
    return clashes;
}

// The bar's titles and every menu on it.
inline std::vector<std::string> MenuBarMnemonicClashes(const wxMenuBar& bar, const std::string& where)
{
    std::vector<std::string> clashes;
    std::vector<wxString> titles;
    for (size_t i = 0; i < bar.GetMenuCount(); ++i) {
        titles.push_back(bar.GetMenuLabel(i));
        auto inner = MenuMnemonicClashes(*bar.GetMenu(i), where + "/" + bar.GetMenuLabelText(i).ToStdString());
        clashes.insert(clashes.end(), inner.begin(), inner.end());
    }
    AddMnemonicClashes(where, titles, &clashes);
    return clashes;
}

} // namespace testsupport
