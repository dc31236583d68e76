/*
 * Maps the downloader's command-line switches to the message commands that ask a running one for
 * the same thing, and turns on the two settings the e-mail alerts rely on.
 */
#include "foundation/pulldock_requests.h"

#include <cstring>

#include "foundation/pulldock_setting_names.h"
#include "foundation/registry_helpers.h"
#include "platform/program_message.h"

uint32_t PulldockCommandForSwitch(const char* switchText)
{
    static constexpr struct {
        const char* switchText;
        uint32_t command;
    } kRequests[] = {
        { kPulldockEmailConfigSwitch, platform::message_id::DownloadForEmailAlerts },
        { kPulldockUpdateSwitch, platform::message_id::DownloadAndUpdate },
        { kPulldockEditListSwitch, platform::message_id::EditWorkingList },
        { kPulldockEditListAndUpdateSwitch, platform::message_id::EditListDownloadAndUpdate },
    };
    // The match is exact and case-sensitive; a null switch matches no entry and falls through to
    // 0.
    for (const auto& request : kRequests)
        if (switchText && std::strcmp(switchText, request.switchText) == 0)
            return request.command;
    return 0;
}

void SetPulldockUpForEmails()
{
    SetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, pulldock_setting::GetLatestContinuously, 1);
    SetRegValueInt(HKEY_CURRENT_USER, kPulldockKey, pulldock_setting::UpdateAfterLatest, 1);
}
