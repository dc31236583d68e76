#pragma once
// Work that nobody may be there to attend: a scheduled update, a run the
// launcher started, files another program handed over. Each piece of such work
// holds a scope for as long as it runs, so that one ending never makes the
// next one attended. While any is held no box waits: its text goes to the
// program's log and it gives the answer Escape would (see endable_message_box.h).

#include <string>

class UnattendedScope {
public:
    UnattendedScope();
    ~UnattendedScope();
    UnattendedScope(const UnattendedScope&) = delete;
    UnattendedScope& operator=(const UnattendedScope&) = delete;
};

// What the user did in person while such work ran (the close box pressed
// during a scheduled download): its questions are the user's, asked in a box,
// for as long as this scope is held.
class UsersOwnScope {
public:
    UsersOwnScope();
    ~UsersOwnScope();
    UsersOwnScope(const UsersOwnScope&) = delete;
    UsersOwnScope& operator=(const UsersOwnScope&) = delete;
};

bool IsUnattended();

// Where a box that did not open puts its caption and text; stderr until a
// program sets its log.
using UnattendedBoxLog = void (*)(const std::string& line);
void SetUnattendedBoxLog(UnattendedBoxLog log);
void LogUnattendedBox(const std::string& caption, const std::string& text);
