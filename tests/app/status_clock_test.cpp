/*
 * Checks the status bar clock, which is handed each time as a std::tm and so needs no waiting, and
 * the timer period and text of the confirmation e-mail.
 */
#include "app/status_clock.h"

#include <gtest/gtest.h>

#include "app/confirmation_email.h"

namespace {

// tm_year counts from 1900 and tm_mon from 0, so month 2 is March: 07/03/2026, 09:05.
std::tm At(int second)
{
    std::tm time {};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 2;
    time.tm_mday = 7;
    time.tm_hour = 9;
    time.tm_min = 5;
    time.tm_sec = second;
    return time;
}

TEST(StatusClock, TextIsDayMonthYearHourMinute)
{
    EXPECT_EQ(CStatusClock::Text(At(30)), "07/03/2026:09:05");
}

TEST(StatusClock, MovesToOneMinutePeriodOnceInTheFirstTwoSeconds)
{
    // Tick returns 0 for no change. Seconds 2 and 59 are too far from the start of a minute,
    // second 1 gives the new period, and a later second 0 gives 0 because the clock is already
    // aligned.
    CStatusClock clock;
    EXPECT_EQ(clock.Tick(At(2)), 0);
    EXPECT_EQ(clock.Tick(At(59)), 0);
    EXPECT_EQ(clock.Tick(At(1)), CStatusClock::kMinuteIntervalMs);
    EXPECT_TRUE(clock.IsAligned());
    EXPECT_EQ(clock.Tick(At(0)), 0);
    CStatusClock atZero;
    EXPECT_EQ(atZero.Tick(At(0)), CStatusClock::kMinuteIntervalMs);
}

TEST(ConfirmationEmail, IntervalBelowTheMinimumStartsNoTimer)
{
    // Minutes become milliseconds: 240 gives 14,400,000. 40000 would need 2,400,000,000, more than
    // a 32-bit int holds.
    EXPECT_EQ(ConfirmationTimerPeriodMs(120, 240), 0);
    EXPECT_EQ(ConfirmationTimerPeriodMs(240, 240), 240 * 60000);
    EXPECT_EQ(ConfirmationTimerPeriodMs(60, 60), 3600000);
    // Too long for the timer: refused rather than wrapped round to a short period.
    EXPECT_EQ(ConfirmationTimerPeriodMs(40000, 240), 0);
}

TEST(ConfirmationEmail, BodySaysWhatIsMissing)
{
    // The first flag says whether the downloader runs, the second whether the e-mails are switched
    // on. A find result of 0 means the text starts with the sentence.
    const std::string stopped = ConfirmationEmailBody(false, true, "07/03/2026", "09:05");
    EXPECT_EQ(
        stopped.find("This message was sent from your PC via Kelvane software on 07/03/2026:09:05 to confirm "
                     "the stop-loss/alerts email sending"),
        0u);
    EXPECT_NE(stopped.find("(Pulldock) is not running"), std::string::npos);
    EXPECT_EQ(ConfirmationEmailBody(true, true, "d", "t"),
        "This message was sent from your PC via Kelvane software on d:t to confirm the email "
        "stop-loss/alerts "
        "system is working.");
    EXPECT_NE(ConfirmationEmailBody(true, false, "d", "t").find("you have not switched on email stop-loss"),
        std::string::npos);
}

} // namespace
