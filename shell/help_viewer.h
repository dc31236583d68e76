#pragma once
// The help pages: HTML files in the "help" folder beside the program, opened
// with the desktop's handler; topics are paths below that folder.

#include <string>

class wxWindow;

// "<program folder>/help"; empty when the program's folder is unknown.
const char* GetHelpFilePath();
// The page a topic such as "/KelvaneHtmlHelpFiles/dataupdate.html" names;
// empty when it is not there or leaves the help folder.
std::string HelpTopicPath(const char* topic);

// Open the index or a topic; a missing page tells the user "Could not find kelvane.chm".
void ShowHelpIndex();
void ShowHelpTopic(const char* topic);

// A table of (key, value) pairs ended by a key of 0.
struct HelpContextPair {
    unsigned long key;
    unsigned long value;
};
// The value of the first pair whose key is id, else id itself.
unsigned long LookupHelpContextId(unsigned long id, const HelpContextPair* table);
