#pragma once
// A time of day held as "HH:MM:SS" text, the companion of CDate: latest-price times
// and the start and end of timed work.

class CTimeOfDay {
public:
    CTimeOfDay();
    explicit CTimeOfDay(const char* text);
    CTimeOfDay(int hours, int minutes, int seconds);
    CTimeOfDay(const CTimeOfDay& other) = default;
    CTimeOfDay& operator=(const CTimeOfDay& other) = default;

    // Empties the time, then writes it when hours are 0..24 and minutes and seconds 0..60.
    void Set(int hours, int minutes, int seconds);
    void SetToNow();
    // Leaves the time unchanged for negative seconds or more than 24 whole hours.
    void SetFromSeconds(long seconds);

    const char* Text() const { return m_time; }
    int Hours() const { return DigitPair(0); }
    int Minutes() const { return DigitPair(3); }
    int Seconds() const { return DigitPair(6); }
    bool IsValid() const;
    // Seconds since midnight; 0 unless the text is exactly "HH:MM:SS" long.
    long ToSeconds() const;
    long SecondsSinceMidnight() const { return ToSeconds(); }
    // "HH:MM" with the minutes rounded by the seconds, carried into the hours.
    bool FormatHoursMinutes(char* buffer, long size) const;

private:
    int DigitPair(int at) const { return (m_time[at] - '0') * 10 + (m_time[at + 1] - '0'); }

    char m_time[12];
};

// Splits "h:mm" or "h:mm:ss" into numbers; all three are 0 first. False when the text has
// no ":" or 20 or more characters before it.
bool ParseTimeText(const char* text, int* hours, int* minutes, int* seconds);
