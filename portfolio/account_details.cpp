#include "portfolio/account_details.h"

#include "portfolio/portfolio.h"

namespace {

struct FieldAccess {
    const char* (CPortfolio::*get)() const;
    void (CPortfolio::*set)(const char*);
    size_t maxLength;
};

// In the order of CAccountDetails::Field, which is the order of storing.
constexpr FieldAccess kFields[CAccountDetails::kFieldCount] = {
    { &CPortfolio::GetBrokerName, &CPortfolio::SetBrokerName, 99 },
    { &CPortfolio::GetBrokerAddress, &CPortfolio::SetBrokerAddress, 255 },
    { &CPortfolio::GetAccountNumber, &CPortfolio::SetAccountNumber, 99 },
    { &CPortfolio::GetAccountPassword, &CPortfolio::SetAccountPassword, 99 },
    { &CPortfolio::GetTelephone1, &CPortfolio::SetTelephone1, 79 },
    { &CPortfolio::GetTelephone2, &CPortfolio::SetTelephone2, 79 },
    { &CPortfolio::GetFax, &CPortfolio::SetFax, 79 },
    { &CPortfolio::GetEmail, &CPortfolio::SetEmail, 79 },
    { &CPortfolio::GetWebAddress, &CPortfolio::SetWebAddress, 131 },
    { &CPortfolio::GetNotes, &CPortfolio::SetNotes, std::string::npos },
};

std::string FieldText(const CPortfolio& portfolio, CAccountDetails::Field field)
{
    const char* text = (portfolio.*kFields[field].get)();
    return text ? text : ""; // no notes
}

} // namespace

size_t CAccountDetails::MaxLength(Field field)
{
    return kFields[field].maxLength;
}

CAccountDetails::CAccountDetails(const CPortfolio* portfolio)
{
    if (!portfolio)
        return;
    for (int field = 0; field < kFieldCount; ++field)
        m_texts[field] = FieldText(*portfolio, static_cast<Field>(field));
}

bool CAccountDetails::DiffersFrom(const CPortfolio* portfolio) const
{
    if (!portfolio)
        return false;
    for (int field = 0; field < kFieldCount; ++field)
        if (m_texts[field] != FieldText(*portfolio, static_cast<Field>(field)))
            return true;
    return false;
}

void CAccountDetails::StoreInto(CPortfolio* portfolio) const
{
    if (!portfolio)
        return;
    for (int field = 0; field < kFieldCount; ++field)
        (portfolio->*kFields[field].set)(m_texts[field].substr(0, kFields[field].maxLength).c_str());
}
