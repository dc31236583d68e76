#include "foundation/dlg_showing_indicator.h"

namespace {

// Counted within this program only: another instance's dialogs do not block it.
constexpr const char* kMutexName = "dlgShowingIndicatorMutex";
constexpr auto kScope = platform::MutexScope::Process;

} // namespace

CDlgShowingIndicator::CDlgShowingIndicator()
    : m_mutex(platform::NamedMutex::Create(kMutexName, kScope))
{
}

CDlgShowingIndicator::~CDlgShowingIndicator() = default;

bool CDlgShowingIndicator::IsAnyDialogShowing()
{
    return platform::NamedMutex::Exists(kMutexName, kScope);
}
