/*
 * Recognises help requests and option words on a command line, and prints the usage with the
 * matching exit code.
 */
#include "foundation/tool_usage.h"

#include <cstdio>
#include <cstring>

bool AsksForUsage(int argc, char** argv)
{
    // The first word is the program's own name.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

bool IsOptionWord(const char* word)
{
    // A lone "-" is not an option.
    return word[0] == '-' && word[1] != '\0';
}

int ShowUsage(const char* usage, bool asked)
{
    std::fprintf(asked ? stdout : stderr, "usage: %s\n", usage);
    return asked ? 0 : 2;
}
