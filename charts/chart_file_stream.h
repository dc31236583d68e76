#pragma once
// Field-by-field reading and writing of a chart file. The reader never reads
// past the end of the file and measures every count in the file against the
// bytes that remain, so a damaged file cannot make it allocate or loop without
// limit; the first failure stops everything after it.

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class CPDCurve;

class ChartFileWriter {
public:
    explicit ChartFileWriter(std::FILE* fp)
        : m_fp(fp)
    {
    }
    void Int32(int32_t value) { Bytes(&value, sizeof value); }
    void Bytes(const void* data, size_t size);
    void Curve(const CPDCurve& curve);
    // A record that writes itself (annotations, markers).
    template <typename R> void Record(const R& record)
    {
        errno = 0;
        if (m_ok && !record.Write(m_fp))
            Fail();
    }
    bool Ok() const { return m_ok; }
    // errno of the first failure, never 0 after one.
    int Error() const { return m_error; }

private:
    void Fail();

    std::FILE* m_fp;
    bool m_ok = true;
    int m_error = 0;
};

class ChartFileReader {
public:
    // Measures the file from its current position to its end.
    explicit ChartFileReader(std::FILE* fp);

    bool Int32(int32_t* value);
    bool Bytes(void* data, size_t size);
    // `size` bytes of text, counted one per byte.
    bool Text(std::string* text, size_t size);
    // A count of items at least `minItemBytes` long each: refused (the file is
    // damaged) when negative or when that many items cannot fit in the rest.
    bool Count(int32_t* count, size_t minItemBytes);
    // A curve block read into a new curve; null (the file is damaged) on failure.
    CPDCurve* Curve();
    // A record that reads itself; false (the file is damaged) when it ran past the end.
    template <typename R> bool Record(R* record)
    {
        if (m_damaged)
            return false;
        long start = std::ftell(m_fp);
        long read = record->Read(m_fp);
        return Consumed(start, read);
    }

    // What has been read, counted as the chart file counts it: 1 per fixed field,
    // the byte count of texts, what the curve reader reports per curve.
    long ReadCount() const { return m_count; }
    long Remaining() const { return m_remaining; }
    bool Damaged() const { return m_damaged; }
    void SetDamaged() { m_damaged = true; }

private:
    bool Consumed(long start, long read);

    std::FILE* m_fp;
    long m_remaining = 0;
    long m_count = 0;
    bool m_damaged = false;
};
