/*
 * Makes short, separate requests to the host named in the settings. Each function builds its own
 * connection, uses it once and reports success as a bool, so nothing is shared between calls and
 * no order is needed. Downloads go through CWebConnection and form posts through
 * CWebPostConnection.
 */
#include "web/maker_server.h"

#include <cstdio>

#include "web/web_connection.h"
#include "web/web_helpers.h"
#include "web/web_post_connection.h"
#include "web/web_settings.h"

namespace {

constexpr const char* kListUser = "webuser17";
constexpr const char* kListPassword = "b3d7e219";

std::string DownloaderAgent(const char* version)
{
    // A null version leaves only the prefix, since a std::string cannot be built from a null
    // pointer.
    return std::string("Pulldock/") + (version ? version : "");
}

} // namespace

// Only values are encoded, so a "&" or "=" inside one cannot split the pair. Names go in as given
// and must already be fit for a form body.
std::string BuildFormBody(const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string body;
    for (const auto& [name, value] : fields)
        body += (body.empty() ? "" : "&") + name + "=" + PercentEncode(value);
    return body;
}

bool FetchSecuritiesList(const char* listFile, const char* localPath, const char* version)
{
    if (!listFile || !localPath)
        return false;
    std::string agent = DownloaderAgent(version);
    CWebConnection web(agent.c_str(), GetServerHostName().c_str(), kListUser, kListPassword);
    std::string object = std::string("appdata/") + listFile;
    return web.Connect() && web.DownloadToFile(object.c_str(), localPath);
}

bool PostUsageRecord(int userID, int listSize, int opcode, const char* version)
{
    std::string agent = DownloaderAgent(version);
    CWebPostConnection post(GetServerHostName().c_str(), agent.c_str());
    // User 7 with a list of 120 after an end-of-day run sends "userID=7&ntsize=120&opcode=1".
    std::string body = BuildFormBody({ { "userID", std::to_string(userID) },
        { "ntsize", std::to_string(listSize) }, { "opcode", std::to_string(opcode) } });
    char reply[64];
    // Must start at 0, because a count above 0 is taken below as proof that a reply came.
    size_t count = 0;
    // The reply is not read; a full reply buffer still means the record arrived.
    return post.Connect()
        && (post.PostForm("pulldockl.php", body.c_str(), reply, sizeof reply, &count) || count > 0);
}

bool FetchVersionNumbers(const char* page, int numbers[4])
{
    if (!page || !numbers)
        return false;
    CWebPostConnection post(GetServerHostName().c_str(), GetWebApplicationName().c_str());
    char reply[256];
    size_t count = 0;
    // Unlike a usage record, this reply matters, so a failed PostForm is final even if some bytes
    // arrived.
    if (!post.Connect() || !post.PostForm(page, "", reply, sizeof reply, &count))
        return false;
    // The numbers are read into a local array first, so the caller's array changes only when all
    // four are there. "1,2,3" yields three and fails; text after the fourth number is ignored.
    int read[4];
    if (std::sscanf(reply, "%d,%d,%d,%d", &read[0], &read[1], &read[2], &read[3]) != 4)
        return false;
    std::copy(read, read + 4, numbers);
    return true;
}

bool IsMakerSiteReachable(long connectTimeoutMs)
{
    WebTimeouts timeouts;
    timeouts.connectMs = connectTimeoutMs;
    CWebConnection web("", GetServerHostName().c_str(), nullptr, nullptr, 0, timeouts);
    // With redirects followed, the status would be that of the target page and the 302 accepted
    // below would not be seen.
    web.SetFollowRedirects(false);
    char first[1];
    size_t count = 0;
    if (!web.Connect())
        return false;
    // The result is not tested: one byte is room enough because only the status decides, not the
    // page's content.
    web.DownloadToBuffer("/", first, sizeof first, &count);
    return web.LastStatus() == 200 || web.LastStatus() == 302;
}
