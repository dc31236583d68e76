#pragma once
// What the golden-cross settings window edits, apart from the window: the two
// averages, the cross colours, the days considered and the two flags, read
// from the per-user settings when it opens. The averages, the days and the
// flags are written as soon as they change; everything again on OK.

#include <cstdint>
#include <string>

class GoldenCrossSettingsForm {
public:
    // The days considered run from the first to the last entry of the window's list.
    static constexpr int kMinWithinDays = 2;
    static constexpr int kMaxWithinDays = 3649;
    static constexpr int kMinPeriod = 2;
    static constexpr int kMaxPeriod = 3649;

    struct Average {
        std::uint32_t colour;
        int period;
        int type; // 0 simple, 1 linearly weighted, 2 exponentially weighted
    };

    // Over the window's own starting values (members below): the stored ones.
    void Load();

    const Average& MA1() const { return m_ma1; }
    const Average& MA2() const { return m_ma2; }
    // Periods are kept within their limits and unknown types become simple.
    void SetMA1(const Average& average);
    void SetMA2(const Average& average);

    int WithinDays() const { return m_withinDays; }
    // A typed number of days, kept within the limits; false (nothing changed)
    // for a text that is not a whole number.
    bool TakeWithinDaysText(const std::string& text);
    // The list entry of the days (entry 0 is 2 days), or -1 when the list has none.
    static int WithinDaysEntry(int days);

    bool OnlyBuy() const { return m_onlyBuy; }
    void SetOnlyBuy(bool on);
    bool HidePriceCurve() const { return m_hidePrice; }
    void SetHidePriceCurve(bool on);

    // Kept until Save.
    std::uint32_t BuyColour() const { return m_buyColour; }
    std::uint32_t SellColour() const { return m_sellColour; }
    void SetBuyColour(std::uint32_t colour) { m_buyColour = colour; }
    void SetSellColour(std::uint32_t colour) { m_sellColour = colour; }

    // Writes every value; false when a write failed (the others are still written).
    bool Save() const;

private:
    static Average Fitted(const Average& average);
    bool WriteMA1() const;
    bool WriteMA2() const;

    Average m_ma1 { 0x0000C8, 50, 0 };
    Average m_ma2 { 0xC80000, 200, 0 };
    int m_withinDays = 1000;
    bool m_onlyBuy = true;
    bool m_hidePrice = false;
    std::uint32_t m_buyColour = 0;
    std::uint32_t m_sellColour = 0;
};
