#pragma once
// Turns the investment sections ("!Type:Invst") of a QIF file into portfolio
// files: the first to the destination, the next to "<destination>_001.kvp" and
// so on. QIF carries no security codes, so the records are written without;
// the import asks for them afterwards.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct QIFImportOptions {
    double stopLossPercentage = 10;
    // Cash records of each Buy's cost (a debit) and each Sell's proceeds.
    bool addCashRecords = false;
    // Where the converter reports: notes on lines it changed or did not know,
    // and (skip set) the reason for each record it did not import.
    std::function<void(const std::string& text, bool skip)> log;
    // Told every few thousand lines the bytes read so far and the file's size;
    // false stops the conversion, and the section being read is not saved.
    std::function<bool(std::uint64_t read, std::uint64_t size)> progress;
    // Asked before a further section's file replaces an existing file (the
    // destination itself was agreed in the dialog); no answer means no.
    std::function<bool(const std::string&)> mayOverwrite;
};

struct QIFImportResult {
    std::vector<std::string> files; // the files saved, in order
    int failed = 0; // sections that could not be saved
    int imported = 0; // records (transactions) in the files saved
    int skipped = 0; // records read that are in no file
    bool cancelled = false; // stopped through the progress function
};

// The file name of the n-th section: the destination for 0, else the
// destination without its extension followed by "_%03d.kvp".
std::string MakeImportFileName(const std::string& destination, int n);

// The date of a QIF "D" line, day first: "dd/mm'yyyy", with the day or the
// month padded with a blank or of one digit, and "'yy" for years 2000 to 2099.
// False when the text is in no such form or names no calendar day.
bool ParseQIFDate(const char* text, int* day, int* month, int* year);

QIFImportResult ConvertQIFToPortfolios(
    const std::string& source, const std::string& destination, const QIFImportOptions& options);
