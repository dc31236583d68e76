#pragma once
// One day file of the update folder ("1yymmdd.d" latest prices, "1yymmdd.m" closes):
// lines are gathered in memory and the file is replaced in one go on Close. Copies
// share the open file; two day files are equal when their dates are.

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/cdate.h"

class CDayUpdateFile {
public:
    CDayUpdateFile(const CDate& date, const char* folder, bool latest);

    bool Exists() const;
    // "w" starts empty, "a" starts from the file's present lines. False when already open.
    bool Open(const char* mode);
    bool IsOpen() const { return m_state && m_state->open; }
    // "code,0,price,0,0,volume" with the price as "%-9.2f". False when not open or the
    // code is not safe in a line.
    bool WriteLatestLine(const char* code, double price, uint32_t volume);
    // "code,close" with the close as "%-9.2f".
    bool WriteCloseLine(const char* code, double close);
    // Writes the file; false when it could not be written (the old file is then kept).
    bool Close();

    const std::string& GetPath() const { return m_path; }
    const CDate& GetDate() const { return m_date; }
    bool operator==(const CDayUpdateFile& other) const { return m_date == other.m_date; }

private:
    struct State {
        bool open = false;
        std::string text;
    };
    bool WriteLine(const char* code, const std::string& rest);

    std::string m_path;
    CDate m_date;
    std::shared_ptr<State> m_state;
};
