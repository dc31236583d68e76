/*
 * Moves the account texts between a portfolio and the window's boxes through one table of getters,
 * setters and lengths. Reading, comparing and storing all walk that table by field number, so a
 * new field needs its entry at the matching place and no code of its own.
 */
#include "portfolio/account_details.h"

#include "portfolio/portfolio.h"

namespace {

struct FieldAccess {
    const char* (*get)(const CPortfolio&);
    void (*set)(CPortfolio&, const char*);
    size_t maxLength;
};

// Pastes the name into a Get and a Set call, so CPortfolio must have both. Lambdas without
// captures become the plain function pointers the table holds.
#define KV_FIELD(name, maxLength)                                                                            \
    {                                                                                                        \
        [](const CPortfolio& p) { return p.Get##name(); },                                                   \
            [](CPortfolio& p, const char* t) { p.Set##name(t); }, maxLength                                  \
    }

// In the order of CAccountDetails::Field, which is the order of storing.
constexpr FieldAccess kFields[CAccountDetails::kFieldCount] = {
    KV_FIELD(BrokerName, 99),
    KV_FIELD(BrokerAddress, 255),
    KV_FIELD(AccountNumber, 99),
    KV_FIELD(AccountPassword, 99),
    KV_FIELD(Telephone1, 79),
    KV_FIELD(Telephone2, 79),
    KV_FIELD(Fax, 79),
    KV_FIELD(Email, 79),
    KV_FIELD(WebAddress, 131),
    KV_FIELD(Notes, std::string::npos),
};
#undef KV_FIELD

// A null text reads as empty, so an empty box does not differ from a portfolio without notes.
std::string FieldText(const CPortfolio& portfolio, CAccountDetails::Field field)
{
    const char* text = kFields[field].get(portfolio);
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
    // A telephone text of 85 characters is stored as its first 79; for the notes, npos makes
    // substr keep the whole text.
    for (int field = 0; field < kFieldCount; ++field)
        kFields[field].set(*portfolio, m_texts[field].substr(0, kFields[field].maxLength).c_str());
}
