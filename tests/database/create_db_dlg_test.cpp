/*
 * Drives the dialog that asks for a folder of data files, first without showing it and then
 * through a modal run ended by OK. The fake host stands in for the folder chooser, and the
 * registry carries the last chosen folder in and out, so both have to be set up before the dialog
 * is used.
 */
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "database/create_db_dlg.h"
#include "foundation/registry_helpers.h"
#include "tests/database/fake_database_host.h"

TEST(CreateDbDlgTest, OkFollowsTheFolderTextAndTheChooserStartsAtTheLastFolder)
{
    FakeDatabaseHost host;
    // The value name must match letter for letter the one the dialog reads, or the chooser would
    // not start at /old/closes.
    SetRegValue(
        HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "CreateDatabaseFromFileDirecotry", "/old/closes");
    CCreateDBDlg owned(nullptr);
    CCreateDBDlg* dialog = &owned;
    EXPECT_EQ(dialog->GetTitle(), "Create Database From Data Files");
    // The stored folder is only where "..." starts.
    EXPECT_TRUE(dialog->FolderEdit()->GetValue().empty());
    EXPECT_FALSE(dialog->OkButton()->IsEnabled());
    EXPECT_EQ(dialog->GetSearchSubfolders(), 1);

    dialog->FolderEdit()->SetValue("/typed");
    EXPECT_TRUE(dialog->OkButton()->IsEnabled());
    dialog->FolderEdit()->SetValue("");
    EXPECT_FALSE(dialog->OkButton()->IsEnabled());

    // Cancelling the chooser keeps the text.
    dialog->FolderEdit()->SetValue("/typed");
    // browseChooses is still false, so the host records the starting folder and reports a cancel
    // without changing it.
    dialog->Browse();
    EXPECT_EQ(host.events.back(), "browse[Select Folder Containing Data Files]: /old/closes");
    EXPECT_EQ(dialog->FolderEdit()->GetValue(), "/typed");
    EXPECT_TRUE(dialog->OkButton()->IsEnabled());

    host.browseChooses = true;
    host.browseFolder = "/new/closes";
    dialog->Browse();
    EXPECT_EQ(dialog->FolderEdit()->GetValue(), "/new/closes");
    EXPECT_EQ(dialog->GetFolder(), "/new/closes");
    // Zero-filled, so the comparison below sees a terminated string even if nothing is read.
    char stored[512] = {};
    unsigned long size = sizeof stored;
    GetRegValue(
        HKEY_CURRENT_USER, "Software\\Marrowgate\\Kelvane", "CreateDatabaseFromFileDirecotry", stored, &size);
    EXPECT_STREQ(stored, "/new/closes");
}

TEST(CreateDbDlgTest, OkShownModallyGivesTheTypedFolderAndTheSubfolderChoice)
{
    FakeDatabaseHost host;
    CCreateDBDlg dialog(nullptr);
    // Queued because ShowModal blocks: the lambda runs once the modal loop handles pending events.
    dialog.CallAfter([&] {
        dialog.FolderEdit()->SetValue("/home/me/closes");
        auto* subfolders
            = dynamic_cast<wxCheckBox*>(dialog.FindWindowByLabel("Search for data files in subfolders"));
        // An ASSERT would return from the lambda before the click, and ShowModal would then wait
        // for ever.
        EXPECT_NE(subfolders, nullptr);
        if (subfolders != nullptr)
            subfolders->SetValue(false);
        wxCommandEvent click(wxEVT_BUTTON, dialog.OkButton()->GetId());
        click.SetEventObject(dialog.OkButton());
        // The handlers run before this call returns, so the text and the tick box must already be
        // set.
        dialog.OkButton()->ProcessWindowEvent(click);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(dialog.GetFolder(), "/home/me/closes");
    EXPECT_EQ(dialog.GetSearchSubfolders(), 0);
}
