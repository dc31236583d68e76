#pragma once
// Changes to a portfolio that a close could neither save nor ask about are kept
// in a copy beside it until the portfolio is next opened (the portfolio
// manager offers them then). The copy is no portfolio of its own.

#include <string>
#include <string_view>

inline std::string KeptChangesPath(const std::string& portfolio)
{
    return portfolio + ".unsaved";
}

inline bool IsKeptChangesPath(std::string_view path)
{
    return path.ends_with(".unsaved");
}
