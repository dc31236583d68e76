#pragma once
// The offer to copy the files of the previous data folder into a new one:
// asked once, and once more (No preselected) when the new folder has files.

#include <functional>
#include <string>

// Asks a Yes/No question with a title; `warning` for the second, cautious one.
using DataCopyQuestion = std::function<bool(const std::string& text, const std::string& title, bool warning)>;

enum class DataCopyResult { NothingToCopy, Declined, Copied, Failed };

DataCopyResult OfferToCopyDataFolder(const std::string& from, const std::string& to, const DataCopyQuestion& ask);
