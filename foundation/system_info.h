#pragma once
// What the programs ask of the system they run on: its version, the user, and
// the text of the last error.

// The version the programs decide their folder layout by. This system always
// takes the per-user layout, so the major version is 10 (the layout is chosen
// from 6 on); the build number is the kernel's, as major * 10000 + minor * 100 + patch.
// Asked once per process; true when the system answered.
bool GetOSVersion(int* major, int* minor, int* build);
int GetOSVersionMajor();

// The name of the user this process runs as; false when unknown or it does not fit.
bool GetCurrentThreadUserName(char* buffer, unsigned long size);

// The text of the calling thread's last error (errno), at most size - 1
// characters and terminated; returns the error number.
int GetLastErrorText(char* buffer, int size);
