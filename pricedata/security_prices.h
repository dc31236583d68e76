#pragma once
// One security's daily prices as parallel arrays sorted by weekday number:
// prices in whole hundredths, volumes unsigned. Open, high, low and volume
// exist only when some source gave them; a 0 in them means "none that day".

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

// Leaves new elements of a resize uninitialised (unless a value is given), so
// that a column about to be filled from a file is not zeroed first.
template <typename T> struct UninitialisedAllocator : std::allocator<T> {
    template <typename U> struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    UninitialisedAllocator() = default;
    template <typename U> UninitialisedAllocator(const UninitialisedAllocator<U>&) { }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        if constexpr (sizeof...(Args) == 0)
            ::new (static_cast<void*>(p)) U;
        else
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

using PriceColumn = std::vector<int32_t, UninitialisedAllocator<int32_t>>;
using VolumeColumn = std::vector<uint32_t, UninitialisedAllocator<uint32_t>>;

// One day's prices of one security as a reader delivers them.
struct DayPrice {
    int32_t date = 0; // weekday number
    int32_t open = 0;
    int32_t high = 0;
    int32_t low = 0;
    int32_t close = 0;
    uint32_t volume = 0;
};

class SecurityPrices {
public:
    std::string code;
    std::string name;
    PriceColumn dates;
    PriceColumn close;
    PriceColumn open; // empty, or one per date
    PriceColumn high;
    PriceColumn low;
    VolumeColumn volume;
    // The price on `day` is a latest price of that day, not its close, with the
    // time of its quote (seconds after midnight; 0 when not known). A day 0 is
    // none: the last day holds a close. A close or history of that day or after
    // ends it.
    struct LatestPrice {
        int32_t day = 0;
        long seconds = 0;
    } latest;

    int Size() const { return static_cast<int>(dates.size()); }
    bool Empty() const { return dates.empty(); }
    // Index of the date, or -1.
    int IndexOf(int32_t date) const;
    // Index of the last date not after `date`, or -1.
    int IndexAtOrBefore(int32_t date) const;
    DayPrice At(int index) const;

    // What a 0 in a given day's open, high, low or volume does to a day held:
    // a history tells the whole day, so its 0 is "none" and replaces; a day
    // file gives a close and at most a volume, so its 0 is "not given" and
    // keeps what is held.
    enum class Zeros { Replace, KeepHeld };
    // Stores the days, replacing days already held; `days` may be in any order
    // and hold a date twice (the later one wins). Adds to `changed`, when
    // given, the dates it added or whose stored close, open, high, low or
    // volume it changed: a day stored again as it was is no change. A day
    // from `latest`'s on ends it.
    void Merge(
        std::vector<DayPrice> days, std::vector<int32_t>* changed = nullptr, Zeros zeros = Zeros::Replace);
    // Stores the days of a latest-price file as Merge does (its 0s kept as held)
    // and marks its last day, when that is the security's last, as a latest
    // price of unknown time. A price that restates the day as held changes
    // nothing: a close stays a close, a latest price keeps its time.
    void MergeLatestPrices(std::vector<DayPrice> days, std::vector<int32_t>* changed = nullptr);
    void Clear();

    // The optional columns present, as a set of these flags.
    static constexpr uint32_t kOpen = 1, kHigh = 2, kLow = 4, kVolume = 8;
    uint32_t Columns() const;

private:
    static uint32_t ColumnsGivenBy(const std::vector<DayPrice>& days);
    void EnsureColumns(uint32_t columns, size_t size);
    // Room for `size` days in every present column, grown by a small margin.
    void ReserveFor(size_t size);
    void Assign(int index, const DayPrice& day);
    // `day` with each of its 0s in open, high, low and volume taken from the day held at `index`.
    DayPrice WithHeldFor(int index, DayPrice day) const;
    // The day as stored at `index` equals `day` (its columns all present).
    bool Holds(int index, const DayPrice& day) const;
    void Append(const DayPrice& day);
    void MergeInsertions(const std::vector<DayPrice>& inserts, uint32_t given);
};
