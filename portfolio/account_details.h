#pragma once
// The broker and account details and the notes of a portfolio as the account
// details window edits them: one text per box, read from and stored into the
// portfolio, and whether the boxes differ from it (so that leaving asks).

#include <array>
#include <string>
#include <utility>

class CPortfolio;

class CAccountDetails {
public:
    enum Field {
        BrokerName,
        BrokerAddress,
        AccountNumber,
        AccountPassword,
        Telephone1,
        Telephone2,
        Fax,
        Email,
        WebAddress,
        Notes,
        kFieldCount
    };
    // The most characters a single-line field keeps (the notes keep all).
    static size_t MaxLength(Field field);

    // The portfolio's texts (code page 1252); all empty without a portfolio.
    explicit CAccountDetails(const CPortfolio* portfolio);

    const std::string& Get(Field field) const { return m_texts[field]; }
    void Set(Field field, std::string text) { m_texts[field] = std::move(text); }

    // True when a box holds other text than the portfolio; never without one.
    bool DiffersFrom(const CPortfolio* portfolio) const;
    // Puts every text into the portfolio, a long one cut to what its field
    // keeps; empty notes leave it without notes. Nothing without a portfolio.
    void StoreInto(CPortfolio* portfolio) const;

private:
    std::array<std::string, kFieldCount> m_texts;
};
