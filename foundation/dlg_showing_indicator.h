#pragma once
// Marks that a modal dialog of the main program is open: the main frame does
// not open the security selection for letters typed while one is showing.
// Each guarded dialog holds one; the mark lasts while any of them exists.

#include <memory>

#include "platform/named_mutex.h"

class CDlgShowingIndicator {
public:
    CDlgShowingIndicator();
    ~CDlgShowingIndicator();
    CDlgShowingIndicator(const CDlgShowingIndicator&) = delete;
    CDlgShowingIndicator& operator=(const CDlgShowingIndicator&) = delete;

    static bool IsAnyDialogShowing();

private:
    std::unique_ptr<platform::NamedMutex> m_mutex;
};
