#include "web/web_request_waiter.h"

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
    return !waiter || !waiter->m_keepWaiting || waiter->m_keepWaiting();
}
