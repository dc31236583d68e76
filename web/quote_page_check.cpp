/*
 * Downloads a security's quote page into a fixed buffer and reports whether the given name is
 * found in it, over the caller's connection or a temporary one.
 */
#include "web/quote_page_check.h"

#include <memory>

#include "web/web_connection.h"
#include "web/web_helpers.h"
#include "web/web_reader_params.h"

namespace {

constexpr size_t kNamePageBytes = 1000;

} // namespace

bool QuotePageMentionsName(
    const char* code, const char* name, const CWebReaderParams& params, CWebConnection* connection)
{
    if (!code || !name)
        return false;
    // Filled only when the caller lends no connection. It keeps the raw pointer used below valid
    // until the return, while a lent connection is never deleted here.
    std::unique_ptr<CWebConnection> own;
    if (!connection) {
        own = std::make_unique<CWebConnection>(params.GetUserAgent().c_str(), params.GetQuoteHost().c_str());
        if (!own->Connect())
            return false;
        connection = own.get();
    }
    std::string query;
    if (!params.BuildQuoteQuery(code, query, kMaxQuoteQuery + 1))
        return false;
    std::string path = params.GetQuotePagePath() + query;
    char page[kNamePageBytes];
    size_t count = 0;
    if (!connection->DownloadToBuffer(path.c_str(), page, sizeof page, &count))
        return false;
    // Only the bytes that arrived: the rest of the buffer holds nothing of this page.
    return PageMentionsName(page, count, name, true, 4) > 0;
}
