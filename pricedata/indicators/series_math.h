#pragma once
// One-pass computations over plain arrays that the indicators share. Each writes
// out[k] for the window ending at x[k + p - 1], so a result has n - p + 1 values.

#include <cmath>
#include <vector>

namespace pdseries {

enum AverageKind { kSimple = 0, kLinearWeighted = 1, kExponential = 2 };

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
        m_value += m_alpha * (v - m_value);
        return true;
    }
    double Value() const { return m_value; }

private:
    int m_p;
    double m_alpha;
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

// Rolling standard deviation over p values, about a shift (the first value) so
// that the sums stay small, with compensated (Neumaier) running sums.
inline void RollingStdDev(const double* x, int n, int p, double* out, bool sample = false)
{
    const double shift = x[0];
    double s = 0.0, sc = 0.0, q = 0.0, qc = 0.0;
    auto add = [](double& sum, double& comp, double v) {
        double t = sum + v;
        comp += std::fabs(sum) >= std::fabs(v) ? (sum - t) + v : (v - t) + sum;
        sum = t;
    };
    const double div = sample ? p - 1.0 : static_cast<double>(p);
    auto emit = [&](int k) {
        double m = (s + sc) / p;
        double var = ((q + qc) - m * m * p) / div;
        out[k] = var > 0.0 ? std::sqrt(var) : 0.0;
    };
    for (int i = 0; i < p; ++i) {
        double d = x[i] - shift;
        add(s, sc, d);
        add(q, qc, d * d);
    }
    emit(0);
    for (int i = p; i < n; ++i) {
        double d = x[i] - shift, o = x[i - p] - shift;
        add(s, sc, d - o);
        add(q, qc, d * d - o * o);
        emit(i - p + 1);
    }
}

// Rolling extreme over p values with a monotonic deque kept in a power-of-two
// ring. Better(a, b) is true when a should displace b (a >= b for a maximum).
template <typename Better>
void RollingExtreme(const double* x, int n, int p, double* out, std::vector<int>& ring, Better better)
{
    size_t capacity = 1;
    while (capacity < static_cast<size_t>(p) + 1)
        capacity <<= 1;
    ring.resize(capacity);
    const size_t mask = capacity - 1;
    size_t head = 0, tail = 0; // ring[head .. tail) holds indices of falling "goodness"
    for (int i = 0; i < n; ++i) {
        if (head != tail && ring[head & mask] <= i - p)
            ++head;
        while (head != tail && better(x[i], x[ring[(tail - 1) & mask]]))
            --tail;
        ring[tail++ & mask] = i;
        if (i >= p - 1)
            out[i - p + 1] = x[ring[head & mask]];
    }
}

inline void RollingMax(const double* x, int n, int p, double* out, std::vector<int>& ring)
{
    RollingExtreme(x, n, p, out, ring, [](double a, double b) { return a >= b; });
}

inline void RollingMin(const double* x, int n, int p, double* out, std::vector<int>& ring)
{
    RollingExtreme(x, n, p, out, ring, [](double a, double b) { return a <= b; });
}

} // namespace pdseries
