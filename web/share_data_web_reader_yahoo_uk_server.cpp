/*
 * Starts from the parameters the Yahoo constructor loaded, replaces the hosts that are not empty,
 * and creates the connections last, once the hosts are final.
 */
#include "web/share_data_web_reader_yahoo_uk_server.h"

#include "web/web_settings.h"

CShareDataWebReaderYahooUKServer::CShareDataWebReaderYahooUKServer(const std::string& dataFolder)
    : CShareDataWebReaderYahoo(dataFolder)
{
    if (!m_params.IsLoaded())
        return;
    if (!m_params.GetQuoteHost().empty())
        m_params.SetQuoteHost(GetYahooUKQuoteHost());
    if (!m_params.GetHistoryHost().empty())
        m_params.SetHistoryHost(GetYahooUKHistoryHost());
    m_params.SetTimeShiftMinutes(0);
    CreateConnections(true);
}
