/*
 * Keeps one pointer to the running program's services without owning it; status messages are
 * dropped while it is null.
 */
#include "shell/program_services.h"

namespace {

ProgramServices* theServices = nullptr;

} // namespace

ProgramServices* GetProgramServices()
{
    return theServices;
}

void SetProgramServices(ProgramServices* services)
{
    theServices = services;
}

void ShowStatusMessage(const char* text)
{
    if (ProgramServices* services = GetProgramServices())
        services->SetStatusMessage(text);
}
