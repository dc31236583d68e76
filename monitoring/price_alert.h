#pragma once
// The alert condition a watch-list entry may carry: a named test of a
// security's latest prices against a price level, a moving average, or a
// second moving average. Stored as one binary record in watch-list files.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

// The kinds are the item indexes of the alert-type list of the alert dialog.
enum PriceAlertKind {
    PriceAlertNone = 0,
    PriceAlertAbovePrice = 1,
    PriceAlertBelowPrice = 2,
    PriceAlertPriceAboveAverage = 3,
    PriceAlertPriceBelowAverage = 4,
    PriceAlertAverageAboveAverage = 5,
    PriceAlertLatestPrice = 6,
};

// Kinds 1 to 4 take their sense from the direction, not the kind.
enum PriceAlertDirection { PriceAlertUnused = 0, PriceAlertBelow = 1, PriceAlertAbove = 2 };

class CPriceAlert {
public:
    static constexpr int kReservedSize = 256;
    // The most a file's name length field (name plus its NUL) may hold.
    static constexpr int kMaxStoredNameLength = 999;
    static constexpr int kMaxNameLength = kMaxStoredNameLength - 1;

    CPriceAlert();

    int GetDirection() const { return m_direction; }
    void SetDirection(int direction) { m_direction = direction; }
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    // The price level (kinds 1, 2) or the period of average 1 in days (kinds 3 to 5).
    double GetValue() const { return m_value; }
    void SetValue(double value) { m_value = value; }
    double GetMA2Period() const { return m_ma2Period; }
    void SetMA2Period(double period) { m_ma2Period = period; }
    // Average types: 0 simple, 1 linearly weighted, 2 exponentially weighted.
    int GetMA1Type() const { return m_ma1Type; }
    void SetMA1Type(int type) { m_ma1Type = type; }
    int GetMA2Type() const { return m_ma2Type; }
    void SetMA2Type(int type) { m_ma2Type = type; }
    static int GetReservedSize() { return kReservedSize; }

    // Null or empty leaves the alert without a name; longer names are cut to
    // what a file can hold.
    void SetName(const char* name);
    // Null when the alert has no name.
    const char* GetName() const { return m_name.empty() ? nullptr : m_name.c_str(); }

    // A deep copy; the reserved bytes are not carried over.
    std::unique_ptr<CPriceAlert> Clone() const;
    // The text describing the condition; it also becomes the alert's name.
    std::string GetDefaultName();

    // Whether the latest data of the security meets the condition; false for no code.
    bool IsTriggered(const char* code) const;

    // The binary record at the stream's position; each returns the bytes it
    // moved, 0 on a write or read failure. A read failure (a short record or a
    // name length out of range) leaves the stream where it stopped.
    long Write(std::FILE* file) const;
    long Read(std::FILE* file);

private:
    bool IsLatestPriceMet(const char* code) const;
    bool IsPriceAgainstAverageMet(const char* code) const;
    bool IsAverageCrossingMet(const char* code) const;

    std::string m_name;
    int32_t m_direction = 0;
    int32_t m_kind = 0;
    double m_value = 0;
    double m_ma2Period = 0;
    int32_t m_ma1Type = 0;
    int32_t m_ma2Type = 0;
    std::array<unsigned char, kReservedSize> m_reserved {};
};
