#pragma once
// The checks the transaction dialog makes when the user presses OK, in their
// fixed order, against the price database, the manual data and the open
// portfolio. Apart from the window: the entries come in as typed, questions
// and refusals go through an interface, and the finished record comes out.

#include <string>

#include "foundation/cdate.h"

class CPMSRecord;
class CPortfolio;

// What the dialog's boxes hold when OK is pressed.
struct PMSRecordEntries {
    std::string name;
    std::string code;
    CDate date; // invalid when the picker holds no day
    std::string time; // "HH:MM" or "HH:MM:SS"
    std::string shares;
    std::string price; // a cash or dividend amount in currency units in those modes
    std::string stopLoss;
    std::string comment;
};

// The field a refusal puts the focus on.
enum class PMSField { Unchanged, Select, Date, Shares, Price, StopLoss };

class PMSRecordPrompts {
public:
    virtual ~PMSRecordPrompts() = default;
    // A Yes/No question; true for Yes. On No the field gets the focus.
    virtual bool Ask(const std::string& text, PMSField field) = 0;
    virtual void Refuse(const std::string& text, const std::string& caption, PMSField field) = 0;
    // A line for the portfolio manager's message list.
    virtual void Log(const std::string& text) = 0;
};

struct PMSRecordMode {
    int type = 0; // PMS_BUY, PMS_SELL, ...
    bool cash = false;
    bool dividend = false;
    bool modifyingSell = false;
    bool modifying = false; // an existing record
    const CPortfolio* portfolio = nullptr; // the manager's, for the sell and dividend checks
    CDate today;
};

// Runs the checks over the entries and, when all pass, finishes *record (the
// dialog's copy) and returns true. A refusal or a No leaves *record as it was.
bool CheckPMSRecordEntries(
    const PMSRecordEntries& entries, const PMSRecordMode& mode, CPMSRecord* record, PMSRecordPrompts& prompts);

// A "HH:MM" or "HH:MM:SS" text as hours and minutes; false when it is no time of day.
bool ParseTimeOfDay(const std::string& text, int* hours, int* minutes);
