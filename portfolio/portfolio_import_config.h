#pragma once
// What the QIF import dialog holds and decides, apart from its window: the
// source file, the destination portfolio, the automatic-cash option, the
// settings they are kept in, and what OK does with them.

#include <string>

class PortfolioImportConfig {
public:
    // The settings of the import (current user, Kelvane's key).
    static constexpr const char* kSourceSetting = "PortfolioImportSourceFileFolder";
    static constexpr const char* kAddCashSetting = "PortfolioImportAddAutomaticCashTransactions";
    static constexpr const char* kStopLossSetting = "PortfolioManagerDefaultStopLossPercentage";

    // The last source and option, and the destination made from the source.
    void Load();
    // Stored at once, and the destination made again.
    void SetSource(const std::string& path);
    void SetDestination(const std::string& path) { m_destination = path; }
    // Stored at once.
    void SetAddCashRecords(bool add);

    const std::string& Source() const { return m_source; }
    const std::string& Destination() const { return m_destination; }
    bool AddCashRecords() const { return m_addCash; }
    // The default stop-loss percentage of new purchases (10 when not set).
    static double StopLossPercentage();
    // "<portfolio folder>/<source file name without extension>.kvp"; empty
    // when the source names no file.
    static std::string DestinationFor(const std::string& source);

    enum class OkCheck { Accept, NeedDestination, NeedSource, AskOverwrite };
    OkCheck CheckOk() const;

private:
    std::string m_source;
    std::string m_destination;
    bool m_addCash = false;
};
