// How the programs' transcripts read, for the tables that expect them: the
// closing message of the windowed Error, the status bar the framed
// programs open with, a message of Error on standard output; and a hex
// view of bytes for failure messages.
#pragma once

#include <string>

// "\r\n Returned: CODE:\r\n TEXT!\r\n Press ENTER...": the windowed Error's
// closing message.
std::string Closing(int code, const std::string& text);

// The status text right-aligned in the bar's 79 columns, then "\r".
std::string Bar(const std::string& status);

// "\n MESSAGE!\n Press a key...": Error's message on standard output.
std::string Shown(const std::string& message);

// "[61 62 0d 0a] \"ab..\"": the bytes in hex and the printable text beside it.
std::string Hex(const std::string& bytes);
