#pragma once
// GTK and the libraries under it keep some allocations for the life of the
// process; the leak checker must not blame our windows for them. The text of
// a suppressions list, for __lsan_default_suppressions and for the
// LSAN_OPTIONS of programs a test starts.

inline const char* GtkLeakSuppressions()
{
    return "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libgobject-2.0.so\n"
           "leak:libgio-2.0.so\n"
           "leak:libgtk-3.so\n"
           "leak:libgdk-3.so\n"
           "leak:libfontconfig.so\n"
           "leak:libpango-1.0.so\n"
           "leak:libpangoft2-1.0.so\n"
           "leak:libcairo.so\n"
           "leak:libatk-bridge-2.0.so\n"
           // The web view's script engine keeps its own for the life of the process.
           "leak:libjavascriptcoregtk-4.0.so\n"
           "leak:libwebkit2gtk-4.0.so\n"
           // The GTK printer never frees the device context it prints on.
           "leak:wxGtkPrinter::BeginPrint\n";
}
