#pragma once
// The Yahoo reader pointed at the source's UK quote and history hosts, with no time
// shift: the last reader of the chain, for what the others missed.

#include "web/share_data_web_reader_yahoo.h"

class CShareDataWebReaderYahooUKServer : public CShareDataWebReaderYahoo {
public:
    explicit CShareDataWebReaderYahooUKServer(const std::string& dataFolder);
};
