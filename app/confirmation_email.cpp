/*
 * Works out the timer period and the wording of the confirmation e-mail, without sending anything
 * or starting a timer itself.
 */
#include "app/confirmation_email.h"

#include <climits>

int ConfirmationTimerPeriodMs(int minutes, int minimumMinutes)
{
    // The limit is tested before multiplying, so the product cannot overflow: 35791 minutes give
    // 2147460000 ms, while 35792 would exceed a 32-bit int and gives 0.
    if (minutes < minimumMinutes || minutes <= 0 || minutes > INT_MAX / 60000)
        return 0;
    return minutes * 60000;
}

std::string ConfirmationEmailBody(
    bool downloaderRunning, bool alertEmailsEnabled, const std::string& date, const std::string& time)
{
    const std::string sent
        = "This message was sent from your PC via Kelvane software on " + date + ":" + time;
    // Tested first, so a stopped downloader is reported even when the alert e-mails are switched
    // off too.
    if (!downloaderRunning)
        return sent
            + " to confirm the stop-loss/alerts email sending part of the system is working.\nHowever, it "
              "appears "
              "that the data downloader (Pulldock) is not running so you won't receive any email alerts.";
    if (alertEmailsEnabled)
        return sent + " to confirm the email stop-loss/alerts system is working.";
    return sent
        + " to confirm the stop-loss/alerts email sending part of the system is working.\nHowever, it "
          "appears that "
          "you have not switched on email stop-loss or email alerts in the preferences so you will not "
          "receive any "
          "email alerts.";
}
