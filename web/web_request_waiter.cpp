#include "web/web_request_waiter.h"

#include "platform/program_ending.h"

namespace {

thread_local WebRequestWaiter* innermostWaiter = nullptr;

} // namespace

WebRequestWaiter::WebRequestWaiter(std::function<bool()> keepWaiting)
    : m_keepWaiting(std::move(keepWaiting))
    , m_outer(innermostWaiter)
{
    innermostWaiter = this;
}

WebRequestWaiter::~WebRequestWaiter()
{
    innermostWaiter = m_outer;
}

bool WebRequestWaiter::KeepWaiting()
{
    WebRequestWaiter* waiter = innermostWaiter;
    const bool keep = !waiter || !waiter->m_keepWaiting || waiter->m_keepWaiting();
    // Whatever the waiter says: a program being ended (logout, shutdown, a
    // Quit) has nothing left to fetch for.
    return keep && !platform::IsProgramEnding();
}
