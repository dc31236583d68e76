#pragma once
// Opening a security's information page on the web: the quote page of the
// price source that knows the security, checked to be there and to name it.

#include <cstddef>

class wxWindow;

// The host (after "//", up to the next "/") and the path (after that "/", empty
// when there is none), each cut to its capacity; false without "//".
bool SplitUrl(const char* url, char* host, std::size_t hostCapacity, char* path, std::size_t pathCapacity);
// A GET of the address answers 200 with more than 20000 bytes within 3 seconds a step.
bool IsUrlReachable(const char* url);
// The quote page of the code (its London form first), when it is reachable and
// names the security; false without the source's parameter file.
bool BuildCompanyInfoUrl(const char* code, char* out, std::size_t capacity, const char* name);
// Opens the page in the browser; false without a main window.
bool OpenWebBrowserWindow(bool flag, const char* address, wxWindow* parent);

// Opens the security's information page; when that cannot be done the message
// window says so. True when the page opened.
bool ShowCompanyInformation(const char* code, const char* name, wxWindow* parent);
