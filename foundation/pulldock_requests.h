#pragma once
// What the main program asks of the downloader. Each request is a switch on a
// new downloader's command line and a command that a running one is sent
// instead; a downloader that may not run passes its switch on as the command.

#include <cstdint>

inline constexpr const char* kPulldockEmailConfigSwitch = "/DL_EML_CONFIG";
inline constexpr const char* kPulldockUpdateSwitch = "/DL_UPDT";
inline constexpr const char* kPulldockEditListSwitch = "/EDT_WORKING_SCRTY_LIST";
inline constexpr const char* kPulldockEditListAndUpdateSwitch = "/EDT_SCRTY_LIST_DL_AND_UPDT";

// The command for a switch's exact text; 0 for none or another text.
uint32_t PulldockCommandForSwitch(const char* switchText);

// The e-mail alerts need the downloader to get prices continuously and to
// update the main program after each download; a running downloader reads
// both afresh when asked for the alerts, so they are set before it is asked.
void SetPulldockUpForEmails();
