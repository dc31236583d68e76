/*
 * Puts and gets the fields of a chart file through a C stream, with one flag per direction that
 * stops later I/O after a failure. The reader works from a byte budget: the constructor measures
 * what is left, and Bytes and Consumed subtract what was used. Blocks that read themselves are
 * checked afterwards, by comparing stream positions.
 */
#include "charts/chart_file_stream.h"

#include <cerrno>

#include "pricedata/cpdcurve.h"

void ChartFileWriter::Fail()
{
    // A later failure must not overwrite the first error. EIO stands in when the failed call left
    // errno at 0.
    if (m_ok)
        m_error = errno != 0 ? errno : EIO;
    m_ok = false;
}

void ChartFileWriter::Bytes(const void* data, size_t size)
{
    // Clears any errno left by earlier work, which Fail would otherwise record as the cause.
    errno = 0;
    if (m_ok && size > 0 && std::fwrite(data, 1, size, m_fp) != size)
        Fail();
}

void ChartFileWriter::Curve(const CPDCurve& curve)
{
    errno = 0;
    if (m_ok && curve.WriteToFileFp(m_fp) <= 0)
        Fail();
}

ChartFileReader::ChartFileReader(std::FILE* fp)
    : m_fp(fp)
{
    long start = std::ftell(fp);
    if (start >= 0 && std::fseek(fp, 0, SEEK_END) == 0) {
        long end = std::ftell(fp);
        std::fseek(fp, start, SEEK_SET);
        m_remaining = end > start ? end - start : 0;
    } else {
        m_damaged = true;
    }
}

bool ChartFileReader::Bytes(void* data, size_t size)
{
    // m_remaining never goes below zero, because each subtraction is checked first, so the cast to
    // size_t cannot wrap.
    if (m_damaged || size > static_cast<size_t>(m_remaining)
        || (size > 0 && std::fread(data, 1, size, m_fp) != size)) {
        m_damaged = true;
        return false;
    }
    m_remaining -= static_cast<long>(size);
    return true;
}

bool ChartFileReader::Text(std::string* text, size_t size)
{
    if (size > static_cast<size_t>(m_remaining)) {
        m_damaged = true;
        return false;
    }
    text->assign(size, '\0');
    if (!Bytes(text->data(), size))
        return false;
    m_count += static_cast<long>(size);
    return true;
}

bool ChartFileReader::Int32(int32_t* value)
{
    if (!Bytes(value, sizeof *value))
        return false;
    m_count += 1;
    return true;
}

bool ChartFileReader::Count(int32_t* count, size_t minItemBytes)
{
    if (!Int32(count))
        return false;
    // Dividing avoids the overflow a multiplication could cause. With 100 bytes left and 8-byte
    // items, 12 is accepted and 13 refused. minItemBytes must not be 0.
    if (*count < 0 || static_cast<size_t>(*count) > static_cast<size_t>(m_remaining) / minItemBytes) {
        m_damaged = true;
        return false;
    }
    return true;
}

bool ChartFileReader::Consumed(long start, long read)
{
    long end = std::ftell(m_fp);
    if (read <= 0 || start < 0 || end < start || end - start > m_remaining || std::feof(m_fp)
        || std::ferror(m_fp)) {
        m_damaged = true;
        return false;
    }
    m_remaining -= end - start;
    m_count += read;
    return true;
}

CPDCurve* ChartFileReader::Curve()
{
    if (m_damaged)
        return nullptr;
    CPDCurve* curve = AllocateCPDCurve();
    long start = std::ftell(m_fp);
    long read = curve ? curve->ReadFromFileFp(m_fp) : 0;
    if (!Consumed(start, read)) {
        CPDCurve::DeletePDCurve(curve);
        return nullptr;
    }
    return curve;
}
