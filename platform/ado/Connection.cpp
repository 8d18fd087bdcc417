#include "platform/ado/Connection.h"

#include "platform/CodePage.h"
#include "platform/ado/ConnectionString.h"

#include <sqlite3.h>

#include <cctype>
#include <climits>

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

// A column's value read once through its value object (one call into the
// library for the value, not one for its type and one for its content).
_variant_t ColumnValue(sqlite3_stmt* statement, int column)
{
    sqlite3_value* value = sqlite3_column_value(statement, column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER: {
        sqlite3_int64 number = sqlite3_value_int64(value);
        if (number >= INT_MIN && number <= INT_MAX)
            return _variant_t(static_cast<int>(number));
        return _variant_t(static_cast<double>(number));
    }
    case SQLITE_FLOAT:
        return _variant_t(sqlite3_value_double(value));
    case SQLITE_TEXT: {
        const unsigned char* text = sqlite3_value_text(value);
        const int bytes = sqlite3_value_bytes(value);
        return _variant_t(Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))));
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
    sqlite3_stmt* statement = Prepare(sql);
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
    if (rc != SQLITE_DONE)
        Fail(DB_E_ERRORSINCOMMAND, message);
    return result;
}
