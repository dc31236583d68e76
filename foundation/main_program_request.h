#pragma once
// Asking the main program to do something: signal it when it is running, or
// start it with a switch that asks for the same.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The endpoint of the main program that works on the data folder (empty: the
// usual folder, see usual_data_folder.h): the one that claimed the folder
// (data_folder_claim.h), in whatever spelling and login it was started; else
// (none has claimed it yet, or its holder named no endpoint that listens) one
// starting there: the one its link record names, else the one started without
// a folder when that folder is the usual one. None when no such one listens.
std::optional<std::string> FindMainProgramFor(const std::string& dataFolder);

// The main program's full path: the path it stores at every start, else the
// installed version's folder, else beside this program (the three programs
// are installed side by side); empty when none is known.
std::string GetMainProgramPath();
// GetMainProgramPath up to its last '/'; empty when the path is not known.
std::string GetMainProgramDirectory();

// Starts the main program with these arguments, without waiting; what it writes
// to its standard output and error goes to the output log when one is given
// (see platform::StartProgram). False when its path is not known or it could
// not be started, with why in *problem.
bool StartMainProgramWith(
    const std::vector<std::string>& arguments, std::string* problem, const std::string& outputLog = {});

// When the main program runs on the usual data folder: answers its pending
// update-files question with Yes, raises it and posts the message; the result is
// whether the post went. Otherwise it is started with the switch as its single
// argument (and its output on the output log) and the result is whether it
// started. On failure *problem says why.
bool RequestMainProgramUpdate(
    const char* switchText, uint32_t message, std::string* problem, const std::string& outputLog = {});
