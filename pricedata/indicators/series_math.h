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

inline void SimpleAverage(const double* x, int n, int p, double* out)
{
    double sum = 0.0;
    for (int i = 0; i < p; ++i)
        sum += x[i];
    out[0] = sum / p;
    const double inv = 1.0 / p;
    for (int i = p; i < n; ++i) {
        sum += x[i] - x[i - p];
        out[i - p + 1] = sum * inv;
    }
}

// Weights 1..p, the newest point weighing most. W(t+1) = W(t) + p*x_new - S(t).
inline void LinearWeightedAverage(const double* x, int n, int p, double* out)
{
    double plain = 0.0, weighted = 0.0;
    for (int i = 0; i < p; ++i) {
        plain += x[i];
        weighted += (i + 1) * x[i];
    }
    const double inv = 2.0 / (static_cast<double>(p) * (p + 1));
    out[0] = weighted * inv;
    for (int i = p; i < n; ++i) {
        weighted += p * x[i] - plain;
        plain += x[i] - x[i - p];
        out[i - p + 1] = weighted * inv;
    }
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
// are compensated (Neumaier); every few windows the shift moves to the current
// window and the sums start afresh, so a drifting price cannot grow them.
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
    auto anchor = [&](int first) {
        shift = x[first];
        s = sc = q = qc = 0.0;
        for (int i = first; i < first + p; ++i) {
            double d = x[i] - shift;
            add(s, sc, d);
            add(q, qc, d * d);
        }
    };
    const double invP = 1.0 / p, invDiv = 1.0 / (sample ? p - 1.0 : static_cast<double>(p));
    auto emit = [&](int k) {
        double m = (s + sc) * invP;
        if (mean)
            mean[k] = shift + m;
        deviation[k] = std::sqrt(std::max(((q + qc) - m * m * p) * invDiv, 0.0));
    };
    const int reanchorEvery = std::max(32 * p, 1024);
    anchor(0);
    emit(0);
    for (int i = p, since = 0; i < n; ++i) {
        if (++since == reanchorEvery) {
            since = 0;
            anchor(i - p + 1);
        } else {
            double d = x[i] - shift, o = x[i - p] - shift;
            add(s, sc, d - o);
            add(q, qc, d * d - o * o);
        }
        emit(i - p + 1);
    }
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
