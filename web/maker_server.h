#pragma once
// Requests to the maker's web server: securities lists, download usage records, version
// numbers and the reachability test. The host is the "ServerHostName" setting.

#include <string>
#include <utility>
#include <vector>

// "name=value" pairs joined by "&", every value percent-encoded.
std::string BuildFormBody(const std::vector<std::pair<std::string, std::string>>& fields);

// GETs "appdata/<listFile>" ("msl.snt" or "mslus.snt") into the local path, with the
// list's HTTP credentials; the local copy is kept when this fails.
bool FetchSecuritiesList(const char* listFile, const char* localPath, const char* version);
// Posts a usage record after a download run: opcode 1 end of day, 2 latest prices.
bool PostUsageRecord(int userID, int listSize, int opcode, const char* version);
// POSTs to a version page and reads its four comma-separated numbers.
bool FetchVersionNumbers(const char* page, int numbers[4]);
// The site root answers 200 or 302 within the connect time-out.
bool IsMakerSiteReachable(long connectTimeoutMs);
