/*
 * Gathers the lines of one day in a shared State and writes them out on Close. The order is Open,
 * the line writers, then Close; without Close nothing reaches the disk. Because State is shared,
 * closing one copy closes them all.
 */
#include "downloader/files/day_update_file.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "downloader/files/binary_reader.h"
#include "downloader/files/safe_code.h"
#include "foundation/atomic_file.h"

namespace {

std::string Format(const char* format, double value)
{
    // Even the largest double needs only 313 characters with sign and two decimals, so 400 hold it
    // uncut.
    char text[400];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

} // namespace

CDayUpdateFile::CDayUpdateFile(const CDate& date, const char* folder, bool latest)
    : m_date(date)
    , m_state(std::make_shared<State>())
{
    char stem[8] = {};
    date.CharDate1YYMMDD(stem);
    m_path = std::string(folder ? folder : "") + "/" + stem + (latest ? ".d" : ".m");
}

bool CDayUpdateFile::Exists() const
{
    std::error_code ignored;
    return std::filesystem::is_regular_file(m_path, ignored);
}

bool CDayUpdateFile::Open(const char* mode)
{
    if (IsOpen() || !mode)
        return false;
    m_state->text.clear();
    // With "a" a missing file simply starts empty. One that exists but cannot be read fails, since
    // Close would otherwise replace its lines with the new ones alone.
    if (std::strcmp(mode, "a") == 0 && Exists() && !BinaryReader::LoadFile(m_path.c_str(), m_state->text))
        return false;
    m_state->open = true;
    return true;
}

bool CDayUpdateFile::WriteLine(const char* code, const std::string& rest)
{
    if (!IsOpen() || code == nullptr || !IsUsableCode(code))
        return false;
    m_state->text += code;
    m_state->text += rest;
    // Lines end as the main program's reader expects them: CR LF.
    m_state->text += "\r\n";
    return true;
}

bool CDayUpdateFile::WriteLatestLine(const char* code, double price, uint32_t volume)
{
    // For code ABC, price 12.5 and volume 300 the line is "ABC,0,12.50    ,0,0,300"; the blanks
    // pad the price to 9 characters.
    return WriteLine(code, ",0," + Format("%-9.2f", price) + ",0,0," + std::to_string(volume));
}

bool CDayUpdateFile::WriteCloseLine(const char* code, double close)
{
    return WriteLine(code, "," + Format("%-9.2f", close));
}

bool CDayUpdateFile::Close()
{
    if (!IsOpen())
        return false;
    // The file counts as closed and its lines are dropped even when writing fails, so a second
    // Close cannot retry.
    m_state->open = false;
    bool written = WriteFileAtomically(m_path, m_state->text);
    m_state->text.clear();
    return written;
}
