#pragma once
// The securities list editor's test downloads of one security, through the reader
// chain without a requires-update list: its history into the update folder and its
// latest price into the day's update files, both for the main program.

#include <string>

class CDate;
class CDownloadRunHost;
struct QuoteRecord;

// A test history must reach at least one weekday past its first day: a single
// day says nothing of whether a history source knows the security.
bool IsUsableTestHistory(const CDate& oldest, const CDate& newest);

class CListEditorDownloads {
public:
    virtual ~CListEditorDownloads() = default;
    // The history from 02/01/2000 to today into update/pt/{code}.csv.
    virtual bool TestHistory(const std::string& code, const std::string& name) = 0;
    // The latest price into temp/{code}.lp.
    virtual bool FetchLatest(const std::string& code, const std::string& name, QuoteRecord* quote) = 0;
    // Moves the working list's latest prices into the update files, adding to the
    // day's update file (its other securities' prices are not yet applied).
    virtual void WriteLatestFiles() = 0;
};

class CWebListEditorDownloads : public CListEditorDownloads {
public:
    explicit CWebListEditorDownloads(CDownloadRunHost& host)
        : m_host(host)
    {
    }
    bool TestHistory(const std::string& code, const std::string& name) override;
    bool FetchLatest(const std::string& code, const std::string& name, QuoteRecord* quote) override;
    void WriteLatestFiles() override;

private:
    CDownloadRunHost& m_host;
};
