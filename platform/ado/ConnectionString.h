// OLE DB connection strings: "name=value;" items. Values that hold a
// semicolon, a quote, an equals sign or outer blanks are written in quotes
// with the quote doubled inside, so a value can never add an item; reading
// undoes the same rules.
#pragma once

#include <map>
#include <string>

// The value as it must stand after "name=" in a connection string.
std::string QuoteConnectionValue(const std::string& value);

class CConnectionString {
public:
    // Parses a connection string; false (and no items) when it is malformed,
    // such as a quoted value without its closing quote.
    bool Parse(const std::string& text);
    // The value of a name compared without regard to case; empty when absent.
    std::string Get(const std::string& name) const;
    bool Has(const std::string& name) const;

private:
    std::map<std::string, std::string> m_items;  // names upper-cased
};
