/*
 * The static waiter is built on the first call and lives until exit.
 */
#include "web/ui/painting_request_waiter.h"

#include "foundation/ui/paint_message_pump.h"
#include "web/web_request_waiter.h"

void PaintWindowsWhileRequestsWait()
{
    static WebRequestWaiter painting([] { return PumpPaintMessages() != 0; });
}
