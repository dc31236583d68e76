#include "shell/display_list_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "foundation/text_export.h"

int FirstColumnWidth(const std::vector<std::string>& lines)
{
    size_t width = 0;
    for (const std::string& line : lines) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos)
            width = std::max(width, tab);
    }
    return static_cast<int>(width);
}

std::string DisplayListFileText(const std::vector<std::string>& lines, int width)
{
    std::string text;
    for (const std::string& line : lines) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos) {
            text += line;
        } else {
            text.append(line, 0, tab);
            text.append(static_cast<size_t>(std::max(0, width - static_cast<int>(tab))), ' ');
            text += ' ';
            text.append(line, tab + 1);
        }
        text += '\n';
    }
    return text;
}

bool SaveDisplayList(const std::string& path, const std::vector<std::string>& lines, std::string* error)
{
    errno = 0;
    if (WriteTextExport(path, DisplayListFileText(lines, FirstColumnWidth(lines))))
        return true;
    if (error) {
        *error = "The list could not be saved to " + path;
        if (errno != 0)
            *error += std::string(": ") + std::strerror(errno);
        *error += ".";
    }
    return false;
}

std::string DisplayListChartText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty())
            text += '\n';
        text += line;
    }
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}
