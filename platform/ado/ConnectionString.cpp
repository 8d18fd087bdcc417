#include "platform/ado/ConnectionString.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string TrimBlanks(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace

std::string QuoteConnectionValue(const std::string& value)
{
    bool plain = value.find_first_of(";'\"=") == std::string::npos && TrimBlanks(value) == value;
    if (plain)
        return value;
    std::string quoted = "\"";
    for (char c : value) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

bool CConnectionString::Parse(const std::string& text)
{
    m_items.clear();
    size_t pos = 0;
    const size_t n = text.size();
    while (pos < n) {
        // Name: up to the first single "=", where "==" stands for "=".
        std::string name;
        while (pos < n) {
            if (text[pos] == '=') {
                if (pos + 1 < n && text[pos + 1] == '=') {
                    name += '=';
                    pos += 2;
                    continue;
                }
                break;
            }
            if (text[pos] == ';' && TrimBlanks(name).empty()) {
                name.clear();
                ++pos;
                continue;
            }
            name += text[pos++];
        }
        name = TrimBlanks(name);
        if (pos >= n) {
            if (!name.empty()) {
                m_items.clear();
                return false;
            }
            break;
        }
        ++pos;  // the "="
        while (pos < n && (text[pos] == ' ' || text[pos] == '\t'))
            ++pos;
        std::string value;
        if (pos < n && (text[pos] == '"' || text[pos] == '\'')) {
            char quote = text[pos++];
            bool closed = false;
            while (pos < n) {
                if (text[pos] == quote) {
                    if (pos + 1 < n && text[pos + 1] == quote) {
                        value += quote;
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    closed = true;
                    break;
                }
                value += text[pos++];
            }
            while (pos < n && (text[pos] == ' ' || text[pos] == '\t'))
                ++pos;
            if (!closed || (pos < n && text[pos] != ';')) {
                m_items.clear();
                return false;
            }
        } else {
            size_t end = text.find(';', pos);
            value = TrimBlanks(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
            pos = end == std::string::npos ? n : end;
        }
        if (pos < n)
            ++pos;  // the ";"
        if (name.empty()) {
            m_items.clear();
            return false;
        }
        m_items[Upper(name)] = value;
    }
    return true;
}

std::string CConnectionString::Get(const std::string& name) const
{
    auto it = m_items.find(Upper(name));
    return it == m_items.end() ? std::string() : it->second;
}

bool CConnectionString::Has(const std::string& name) const
{
    return m_items.count(Upper(name)) != 0;
}
