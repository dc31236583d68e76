/*
 * Puts a note to the user through a replaceable function and keeps the silenced notes as bits of
 * one registry integer. OkCancelWithDontAskAgain reads the flags afresh at each call, so a bit set
 * by one note's answer counts from the next call on.
 */
#include "shell/ok_cancel_prompt.h"

#include "shell/ok_cancel_check_dlg.h"
#include "foundation/registry_helpers.h"
#include "shell/settings_table.h"

namespace {

constexpr const char* kMessageBoxFlags = "MessageBoxFlags";

OkCancelCheckAnswer AskWithDialog(const OkCancelCheckRequest& request)
{
    COkCancelCheckDlg dlg(
        request.wide ? COkCancelCheckDlg::kWideTemplate : COkCancelCheckDlg::kNarrowTemplate, request.owner,
        request.title.c_str(), request.message.c_str());
    dlg.m_bDisableCancel = request.noCancel;
    dlg.m_helpTopic = request.helpTopic;
    dlg.m_bHideCheckBox = request.hideCheckBox;
    const bool ok = dlg.ShowModal() == wxID_OK;
    return { ok, dlg.IsChecked() };
}

// A static inside the function is made at first use, so code that runs during start-up in another
// file can already set or call it.
OkCancelCheckAsker& Asker()
{
    static OkCancelCheckAsker asker = AskWithDialog;
    return asker;
}

} // namespace

void SetOkCancelCheckAsker(OkCancelCheckAsker asker)
{
    Asker() = asker ? std::move(asker) : OkCancelCheckAsker(AskWithDialog);
}

int ReadMessageBoxFlags()
{
    int flags = 0;
    GetRegValueInt(HKEY_CURRENT_USER, kKelvaneSettingsKey, kMessageBoxFlags, &flags);
    return flags;
}

int OkCancelWithDontAskAgain(bool wide, wxWindow* owner, const char* title, const char* message, int bit,
    bool noCancel, const char* helpTopic, bool hideCheckBox)
{
    const int flags = ReadMessageBoxFlags();
    if ((flags & bit) != 0)
        return 1;
    const OkCancelCheckAnswer answer = Asker()({ wide, owner, title ? title : "", message ? message : "",
        noCancel, helpTopic ? helpTopic : "", hideCheckBox });
    // Leaves before the box is looked at: a note cancelled with the box ticked stores nothing and
    // shows again next time.
    if (!answer.ok)
        return 0;
    if (answer.dontShowAgain)
        AddRegValueBits(HKEY_CURRENT_USER, kKelvaneSettingsKey, kMessageBoxFlags, bit);
    return 1;
}
