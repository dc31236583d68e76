#pragma once
// Whether a security's quote page names it: the check that a code still
// belongs to the security the user knows.

class CWebConnection;
class CWebReaderParams;

// Fetches the code's quote page (on the given connection, or on one made from the
// record) and checks only the bytes that arrived for the name.
bool QuotePageMentionsName(
    const char* code, const char* name, const CWebReaderParams& params, CWebConnection* connection);
