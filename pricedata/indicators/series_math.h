#pragma once
// One-pass computations over plain arrays that the indicators share. Each writes
// out[k] for the window ending at x[k + p - 1], so a result has n - p + 1 values.

#include <algorithm>
#include <cmath>
#include <vector>

namespace pdseries {

enum AverageKind { kSimple = 0, kLinearWeighted = 1, kExponential = 2 };

// Work space for intermediate series that outlives one computation: a fresh
// buffer would fault in new pages on every call. Slots are per thread; one
// computation uses each slot for one series.
inline double* Scratch(int slot, size_t n)
{
    thread_local std::vector<double> buffers[6];
    std::vector<double>& b = buffers[slot];
    if (b.size() < n)
        b.resize(n);
    return b.data();
}

// Drives a computation over the sliding windows 0..count-1 of p values. Sums
// carried from window to window lose precision two ways: every step adds its
// rounding, and a sum that has fallen far below what it held keeps the absolute
// error of its larger days (a price that falls from pounds to pence). So
// `start(k)` sets the sums from window k itself and `slide(k)` moves them on
// from window k - 1, both returning the sum to watch (0 when none is); the sums
// start afresh every `every` windows and whenever the watched sum has fallen to
// a sixteenth of the largest since the last start (often enough for a price,
// seldom enough for a series that swings about zero). `emit(k)` writes window
// k's result.
template <typename Start, typename Slide, typename Emit>
[[gnu::always_inline]] inline void SlideWindows(int count, int every, Start start, Slide slide, Emit emit)
{
    constexpr double kFall = 16.0;
    for (int k = 0; k < count;) {
        double largest = std::fabs(start(k));
        emit(k);
        const int end = std::min(count, k + every);
        for (++k; k < end; ++k) {
            const double now = std::fabs(slide(k));
            if (now * kFall < largest)
                break;
            largest = std::max(largest, now);
            emit(k);
        }
    }
}

// A plain sum's rounding grows slowly: it can run long between fresh starts.
inline void SimpleAverage(const double* x, int n, int p, double* out)
{
    const double inv = 1.0 / p;
    double sum = 0.0;
    SlideWindows(
        n - p + 1, std::max(32 * p, 1024),
        [&](int k) {
            sum = 0.0;
            for (int i = k; i < k + p; ++i)
                sum += x[i];
            return sum;
        },
        [&](int k) { return sum += x[k + p - 1] - x[k - 1]; }, [&](int k) { out[k] = sum * inv; });
}

// Weights 1..p, the newest point weighing most. W(k) = W(k-1) + p*x_new - S(k-1).
// W takes in every rounding of S, so its error grows faster than a plain sum's:
// fresh starts every four periods keep a long series within 1e-12 of each
// window's exact average.
inline void LinearWeightedAverage(const double* x, int n, int p, double* out)
{
    const double inv = 2.0 / (static_cast<double>(p) * (p + 1));
    double plain = 0.0, weighted = 0.0;
    SlideWindows(
        n - p + 1, std::max(4 * p, 64),
        [&](int k) {
            plain = weighted = 0.0;
            for (int i = 0; i < p; ++i) {
                plain += x[k + i];
                weighted += (i + 1) * x[k + i];
            }
            return weighted;
        },
        [&](int k) {
            weighted += p * x[k + p - 1] - plain;
            plain += x[k + p - 1] - x[k - 1];
            return weighted;
        },
        [&](int k) { out[k] = weighted * inv; });
}

// Smoothing 2/(p+1), or 1/p for Wilder's form; seeded with the simple average
// of the first p values.
class EmaStepper {
public:
    EmaStepper(int p, bool wilder)
        : m_p(p)
        , m_alpha(wilder ? 1.0 / p : 2.0 / (p + 1.0))
        , m_keep(1.0 - m_alpha)
    {
    }
    // Feeds one value; true when Value() holds an average.
    bool Add(double v)
    {
        if (m_seen < m_p) {
            m_value += v;
            if (++m_seen < m_p)
                return false;
            m_value /= m_p;
            return true;
        }
        // value*(1-alpha) + alpha*v keeps one multiply-add on the dependency chain.
        m_value = m_value * m_keep + m_alpha * v;
        return true;
    }
    double Value() const { return m_value; }

private:
    int m_p;
    double m_alpha;
    double m_keep;
    int m_seen = 0;
    double m_value = 0.0;
};

inline void ExponentialAverage(const double* x, int n, int p, double* out, bool wilder = false)
{
    EmaStepper ema(p, wilder);
    for (int i = 0; i < p; ++i)
        ema.Add(x[i]);
    out[0] = ema.Value();
    for (int i = p; i < n; ++i) {
        ema.Add(x[i]);
        out[i - p + 1] = ema.Value();
    }
}

inline void Average(int kind, const double* x, int n, int p, double* out)
{
    switch (kind) {
    case kLinearWeighted:
        LinearWeightedAverage(x, n, p, out);
        break;
    case kExponential:
        ExponentialAverage(x, n, p, out);
        break;
    default:
        SimpleAverage(x, n, p, out);
        break;
    }
}

// Rolling mean (when `mean` is given) and standard deviation over p values.
// The sums are kept about a shift near the window, so that they stay small, and
// are compensated (Neumaier), which lets them run 32 periods between fresh
// starts, whatever the size of the deviation; a fresh start moves the shift to
// the window's first value. A flat window gives exactly its value and 0, which
// no sum of squares would.
inline void RollingMeanAndDeviation(
    const double* x, int n, int p, double* mean, double* deviation, bool sample = false)
{
    double shift = 0.0, s = 0.0, sc = 0.0, q = 0.0, qc = 0.0;
    auto add = [](double& sum, double& comp, double v) {
        double t = sum + v;
        bool sumBigger = std::fabs(sum) >= std::fabs(v);
        comp += ((sumBigger ? sum : v) - t) + (sumBigger ? v : sum);
        sum = t;
    };
    // How many values in a row equal the one before (window k is flat when the
    // last p - 1 do), counted without a branch: equal neighbours are common.
    int repeats = 0;
    auto count = [&](int i) { repeats = (repeats + 1) & -static_cast<int>(x[i] == x[i - 1]); };
    for (int i = 1; i < p; ++i)
        count(i);
    const double invP = 1.0 / p, invDiv = 1.0 / (sample ? p - 1.0 : static_cast<double>(p));
    SlideWindows(
        n - p + 1, std::max(32 * p, 1024),
        [&](int k) {
            shift = x[k];
            s = sc = q = qc = 0.0;
            for (int i = k; i < k + p; ++i) {
                double d = x[i] - shift;
                add(s, sc, d);
                add(q, qc, d * d);
            }
            return 0.0;
        },
        [&](int k) {
            count(k + p - 1);
            double d = x[k + p - 1] - shift, o = x[k - 1] - shift;
            add(s, sc, d - o);
            add(q, qc, d * d - o * o);
            return 0.0;
        },
        [&](int k) {
            if (repeats >= p - 1) {
                if (mean)
                    mean[k] = x[k];
                deviation[k] = 0.0;
                return;
            }
            double m = (s + sc) * invP;
            if (mean)
                mean[k] = shift + m;
            deviation[k] = std::sqrt(std::max(((q + qc) - m * m * p) * invDiv, 0.0));
        });
}

inline void RollingStdDev(const double* x, int n, int p, double* out, bool sample = false)
{
    RollingMeanAndDeviation(x, n, p, nullptr, out, sample);
}

// Rolling extreme over p values without data-dependent branches (van Herk /
// Gil-Werman): within blocks of p values, running extremes forwards (g) and
// backwards (h); the window starting at i is Pick(h[i], g[i + p - 1]).
template <typename Pick> void RollingExtreme(const double* x, int n, int p, double* out, Pick pick)
{
    double* g = Scratch(4, static_cast<size_t>(n));
    double* h = Scratch(5, static_cast<size_t>(n));
    for (int start = 0; start < n; start += p) {
        int end = std::min(start + p, n);
        g[start] = x[start];
        for (int i = start + 1; i < end; ++i)
            g[i] = pick(g[i - 1], x[i]);
        h[end - 1] = x[end - 1];
        for (int i = end - 2; i >= start; --i)
            h[i] = pick(h[i + 1], x[i]);
    }
    for (int i = 0; i + p <= n; ++i)
        out[i] = pick(h[i], g[i + p - 1]);
}

inline void RollingMax(const double* x, int n, int p, double* out)
{
    RollingExtreme(x, n, p, out, [](double a, double b) { return a > b ? a : b; });
}

inline void RollingMin(const double* x, int n, int p, double* out)
{
    RollingExtreme(x, n, p, out, [](double a, double b) { return a < b ? a : b; });
}

} // namespace pdseries
