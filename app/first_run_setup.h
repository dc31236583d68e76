#pragma once
// What each start records for the other programs, and the work the first
// start of each installed version does once: unpack the data files that come
// with it, offer to move an old data set out of the program folder, and switch
// an installation outside the United Kingdom to dollars and month-first dates.

#include <string>

#include "foundation/writable_data_files.h"

class wxWindow;

// The version text with its commas turned into "_" (1_0_5_0).
std::string GetVersionMarkerName();
// "<per-user writable folder>/<marker>.iif"; empty without the folder.
std::string GetVersionMarkerFilePath();
// "dd/mm/yyyy:hh:mm:ss" of now, the markers' content.
std::string VersionMarkerText();
bool WriteVersionMarkerValue();
bool VersionMarkerValueExists();
// Written read-only.
bool WriteVersionMarkerFile();
bool VersionMarkerFileMissing();
// Neither marker is there.
bool IsFirstRunOfVersion();

// Writes "SoftwareVersion"; when the marker file is missing, does the first-run
// work (ran set to true) and writes both markers. True when the work was done.
bool RunFirstRunSetup(wxWindow* parent, bool* ran);
// The same with the archive "Kelvane.izf" and the folders given.
bool RunFirstRunSetupIn(const WritableDataPlaces& places, wxWindow* parent, bool* ran);

// Offers to copy the data set that an old version kept in the program folder
// to the per-user folder; true when the user chose to copy.
bool OfferDataFolderMigration(wxWindow* parent);
bool CopyOldDataFolder(const char* oldFolder, const char* newFolder, wxWindow* parent);
