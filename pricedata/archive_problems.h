#pragma once
// What the price-data library's last database creation left out of the zip
// archives it read, for the box that reports the creation's errors.

// One line each (an archive that could not be read, an entry refused or not
// unpacked), naming the archive: the first ten, then how many more the day
// log holds. Empty when nothing was left out.
const char* GetArchiveProblems();
