#include "platform/ado/Connection.h"

#include "platform/CodePage.h"
#include "platform/ado/ConnectionString.h"

#include <sqlite3.h>

#include <cctype>
#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(HRESULT hr, const std::string& utf8)
{
    ThrowComError(hr, Utf8ToUtf16(utf8));
}

// Jet's FIRST: the value of the first row of the group.
void FirstStep(sqlite3_context* context, int, sqlite3_value** values)
{
    auto** slot = static_cast<sqlite3_value**>(sqlite3_aggregate_context(context, sizeof(sqlite3_value*)));
    if (slot && !*slot)
        *slot = sqlite3_value_dup(values[0]);
}

void FirstFinal(sqlite3_context* context)
{
    auto** slot = static_cast<sqlite3_value**>(sqlite3_aggregate_context(context, 0));
    if (slot && *slot) {
        sqlite3_result_value(context, *slot);
        sqlite3_value_free(*slot);
    } else {
        sqlite3_result_null(context);
    }
}

// UTF-8 to UTF-16 without a converter per value: field texts are read in
// bulk. Malformed sequences become U+FFFD.
std::u16string DecodeUtf8(const unsigned char* text, int length)
{
    std::u16string out;
    out.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length;) {
        unsigned c = text[i];
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        unsigned code = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        bool ok = extra >= 0 && i + extra < length;
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned next = text[i + k];
            ok = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        static const unsigned kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += extra + 1;
    }
    return out;
}

_variant_t ColumnValue(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
        sqlite3_int64 value = sqlite3_column_int64(statement, column);
        if (value >= INT_MIN && value <= INT_MAX)
            return _variant_t(static_cast<int>(value));
        return _variant_t(static_cast<double>(value));
    }
    case SQLITE_FLOAT:
        return _variant_t(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const unsigned char* text = sqlite3_column_text(statement, column);
        return _variant_t(DecodeUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    default:
        return _variant_t::Null();
    }
}

bool OnlyBlanksOrSemicolons(const char* text)
{
    for (; text && *text; ++text) {
        if (!std::isspace(static_cast<unsigned char>(*text)) && *text != ';')
            return false;
    }
    return true;
}

// A statement with its number literals taken out: the literals that follow
// a comparison, "(" or "," before any GROUP BY or ORDER BY become "?", so one
// prepared statement serves every value (the wizard sends the same
// statements with other keys and codes).
struct Parameterized {
    std::string text;
    std::vector<std::string> literals;
};

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

Parameterized Parameterize(const std::string& sql)
{
    Parameterized out;
    std::string upper = sql;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    size_t stop = std::min(upper.find("GROUP BY"), upper.find("ORDER BY"));
    char quote = 0;
    char previous = 0;  // the last character that is not a blank
    for (size_t i = 0; i < sql.size();) {
        char c = sql[i];
        if (quote) {
            out.text += c;
            if (c == quote)
                quote = 0;
            ++i;
            continue;
        }
        if (c == '\'' || c == '"' || c == '[' || c == '`') {
            quote = c == '[' ? ']' : c;
            out.text += c;
            previous = c;
            ++i;
            continue;
        }
        bool afterOperator = previous == '=' || previous == '<' || previous == '>' || previous == '(' || previous == ',';
        bool sign = c == '-' && i + 1 < sql.size() && std::isdigit(static_cast<unsigned char>(sql[i + 1]));
        if (i < stop && afterOperator && (std::isdigit(static_cast<unsigned char>(c)) || sign)) {
            size_t end = i + (sign ? 1 : 0);
            while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end])))
                ++end;
            if (end + 1 < sql.size() && sql[end] == '.' && std::isdigit(static_cast<unsigned char>(sql[end + 1]))) {
                ++end;
                while (end < sql.size() && std::isdigit(static_cast<unsigned char>(sql[end])))
                    ++end;
            }
            if (end >= sql.size() || !IsIdentifierChar(sql[end])) {
                out.literals.push_back(sql.substr(i, end - i));
                out.text += '?';
                previous = '?';
                i = end;
                continue;
            }
        }
        out.text += c;
        if (!std::isspace(static_cast<unsigned char>(c)))
            previous = c;
        ++i;
    }
    return out;
}

void BindLiterals(sqlite3_stmt* statement, const std::vector<std::string>& literals)
{
    for (size_t i = 0; i < literals.size(); ++i) {
        const std::string& literal = literals[i];
        int index = static_cast<int>(i) + 1;
        if (literal.find('.') != std::string::npos)
            sqlite3_bind_double(statement, index, std::strtod(literal.c_str(), nullptr));
        else
            sqlite3_bind_int64(statement, index, std::strtoll(literal.c_str(), nullptr, 10));
    }
}

} // namespace

_Connection::~_Connection()
{
    Close();
}

void _Connection::Open(const std::string& connectionString, const std::string&, const std::string&, long)
{
    if (m_db)
        Fail(ADO_E_OBJECTOPEN, "Operation is not allowed when the object is open.");
    CConnectionString items;
    if (!items.Parse(connectionString))
        Fail(ADO_E_PROVIDER_FAILED, "The connection string is not valid.");
    std::string path = items.Get("Data Source");
    if (path.empty())
        Fail(ADO_E_PROVIDER_FAILED, "The connection string names no data source.");
    std::string utf8Path = AnsiToUtf8(path);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(utf8Path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        // Reading the schema tells a database from any other file.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close(db);
            Fail(ADO_E_PROVIDER_FAILED, "Unrecognized database format '" + utf8Path + "'.");
        }
    } else {
        sqlite3_close(db);
        Fail(ADO_E_PROVIDER_FAILED, "Could not find file '" + utf8Path + "'.");
    }
    sqlite3_create_function(db, "FIRST", 1, SQLITE_UTF8, nullptr, nullptr, FirstStep, FirstFinal);
    m_db = db;
    m_connectionString = connectionString;
    m_path = path;
}

void _Connection::Close()
{
    for (auto& entry : m_prepared)
        sqlite3_finalize(entry.second);
    m_prepared.clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void _Connection::Execute(const std::string& sql, long)
{
    Query(sql);
}

sqlite3_stmt* _Connection::Prepare(const std::string& sql)
{
    constexpr size_t kKept = 16;
    for (size_t i = 0; i < m_prepared.size(); ++i) {
        if (m_prepared[i].first == sql) {
            auto entry = m_prepared[i];
            m_prepared.erase(m_prepared.begin() + static_cast<long>(i));
            m_prepared.push_back(entry);
            return entry.second;
        }
    }
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), static_cast<int>(sql.size()), &statement, &tail) != SQLITE_OK)
        Fail(DB_E_ERRORSINCOMMAND, sqlite3_errmsg(m_db));
    if (!statement)
        Fail(DB_E_ERRORSINCOMMAND, "The statement is empty.");
    if (!OnlyBlanksOrSemicolons(tail)) {
        sqlite3_finalize(statement);
        Fail(DB_E_ERRORSINCOMMAND, "Characters found after end of SQL statement.");
    }
    if (!sqlite3_stmt_readonly(statement)) {
        sqlite3_finalize(statement);
        Fail(DB_E_ERRORSINCOMMAND, "The database is open for reading only; the statement would change it.");
    }
    if (m_prepared.size() == kKept) {
        sqlite3_finalize(m_prepared.front().second);
        m_prepared.erase(m_prepared.begin());
    }
    m_prepared.emplace_back(sql, statement);
    return statement;
}

QueryRows _Connection::Query(const std::string& sql)
{
    if (!m_db)
        Fail(ADO_E_OBJECTCLOSED, "Operation is not allowed when the object is closed.");
    Parameterized parts = Parameterize(sql);
    sqlite3_stmt* statement = Prepare(parts.text);
    if (sqlite3_bind_parameter_count(statement) != static_cast<int>(parts.literals.size())) {
        // A "?" of the statement's own: run it as it stands.
        parts = Parameterized{sql, {}};
        statement = Prepare(sql);
    }
    BindLiterals(statement, parts.literals);
    QueryRows result;
    int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c)
        result.columns.emplace_back(sqlite3_column_name(statement, c));
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        std::vector<_variant_t> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.push_back(ColumnValue(statement, c));
        result.rows.push_back(std::move(row));
    }
    std::string message = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(m_db);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE)
        Fail(DB_E_ERRORSINCOMMAND, message);
    return result;
}
