#pragma once
// Changes that a close could neither save nor ask about (the program told to
// quit) are kept in a copy beside their file until the file is next opened,
// when the user restores them, discards them or leaves them for later. The
// copy is no file of its own: lists of files pass it over.

#include <functional>
#include <string>
#include <string_view>

class wxString;
class wxWindow;

std::string KeptChangesPath(const std::string& file);
bool IsKeptChangesPath(std::string_view path);

enum class KeptChangesChoice { Restore, Discard, Later };

// Asks about the copy kept beside `file`; `what` names the file for the user
// ("the chart"). A discarded copy is removed; the choices that leave the
// file's own contents are told to `log`. Escape leaves the copy for later.
KeptChangesChoice AskAboutKeptChanges(wxWindow* parent, const std::string& what, const std::string& file,
    const wxString& caption, const std::function<void(const std::string&)>& log);
// The same for changes kept elsewhere than beside a file: `kept` holds the
// changes to `what` `shown` (a chart of the database, named by its security).
KeptChangesChoice AskAboutKeptChanges(wxWindow* parent, const std::string& what, const std::string& shown,
    const std::string& kept, const wxString& caption, const std::function<void(const std::string&)>& log);
