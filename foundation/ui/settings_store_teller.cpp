#include "foundation/ui/settings_store_teller.h"

#include <wx/app.h>

#include "foundation/settings_store_notices.h"
#include "platform/registry.h"

namespace {

// Used on the UI thread only.
std::function<void(const std::string&)> teller;
std::string tellerLineBreak;

void TellWaitingNotices()
{
    // A box the teller shows runs events, and may meet another notice meanwhile.
    const auto tell = teller;
    if (!tell)
        return;
    for (const std::string& notice : TakeSettingsStoreNotices(tellerLineBreak))
        tell(notice);
}

// Called on the thread whose settings call met the trouble.
void TellOnUiThread()
{
    if (wxTheApp != nullptr)
        wxTheApp->CallAfter([] { TellWaitingNotices(); });
}

} // namespace

void TellSettingsStoreNotices(
    std::function<void(const std::string& notice)> tell, const std::string& lineBreak)
{
    teller = std::move(tell);
    tellerLineBreak = lineBreak;
    TellWaitingNotices();
    platform::SetRegistryTroubleListener(teller ? TellOnUiThread : nullptr);
}
