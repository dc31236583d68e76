#pragma once
// The downloader's own version and the clock texts its logs and messages use.

#include <string>

// "%u,%u,%u,%u" of the program's version, cut to the buffer, and its copyright text
// into the second buffer (either may be null); the length of the version text.
int GetProgramVersion(char* buffer, int length, char* copyright, int copyrightLength);
// The version as text, for agent names and usage reports.
std::string GetProgramVersionText();
bool GetProgramVersionNumbers(int* major, int* minor, int* build, int* revision);

// Local time "HH:MM:SS" and hour 0..23, from the platform clock.
std::string GetCurrentTimeText();
int GetCurrentHour();
// "Jan".."Dec" for 0..11; null for any other index.
const char* GetMonthAbbreviation(int month);
