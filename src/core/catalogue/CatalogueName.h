#pragma once
// Names that arrive with a catalogue (the built-in list, a server list, the card database) end up in
// file paths that are read, written and deleted, so only plain forms are let through.

#include <string>

class CatalogueName {
public:
    // A set or card identifier, or a card's letter: letters and digits of any script, "_" and "-".
    static bool isValidIdentifier(const std::string& name);
    // A file below a folder: segments of no "." or "..", no absolute start, no backslash, no NUL.
    static bool isValidRelativeFile(const std::string& name);
};
