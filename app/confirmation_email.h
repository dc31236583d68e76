#pragma once
// The periodic e-mail that confirms the alert e-mails get through: how often
// it may go, and what it says about the state of the alert system.

#include <string>

constexpr char kConfirmationSubject[] = "Kelvane Email Alerts Verification";

// The timer period for an interval in minutes; 0 (no timer) below the minimum.
int ConfirmationTimerPeriodMs(int minutes, int minimumMinutes);

// date and time: today's date in the user's format and the time of day.
std::string ConfirmationEmailBody(
    bool downloaderRunning, bool alertEmailsEnabled, const std::string& date, const std::string& time);
