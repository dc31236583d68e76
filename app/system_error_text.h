#pragma once
// The system's text for an error number.

// Copies at most size - 1 characters of the text of code and a terminating
// zero into buffer; returns code.
int GetSystemErrorText(int code, char* buffer, int size);
