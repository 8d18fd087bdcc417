// ADO connections over SQLite. A connection string names the database file
// in "Data Source"; the file is opened read-only. "Provider" and the Jet
// items (such as the database password) are accepted and have no effect:
// SQLite files carry no password. Failures raise ComError with ADO's codes.
#pragma once

#include "platform/ado/Variant.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// Object states.
constexpr long adStateClosed = 0;
constexpr long adStateOpen = 1;
// Execute options.
constexpr long adOptionUnspecified = -1;
constexpr long adExecuteNoRecords = 128;

// Error codes as ADO and the Jet provider report them.
constexpr HRESULT ADO_E_PROVIDER_FAILED = static_cast<HRESULT>(0x80004005u);  // file not opened
constexpr HRESULT DB_E_ERRORSINCOMMAND = static_cast<HRESULT>(0x80040E14u);    // statement rejected
constexpr HRESULT ADO_E_ITEMNOTFOUND = static_cast<HRESULT>(0x800A0CC1u);      // no such column
constexpr HRESULT ADO_E_NOCURRENTRECORD = static_cast<HRESULT>(0x800A0BCDu);   // BOF or EOF
constexpr HRESULT ADO_E_OBJECTCLOSED = static_cast<HRESULT>(0x800A0E78u);      // object is closed
constexpr HRESULT ADO_E_OBJECTOPEN = static_cast<HRESULT>(0x800A0E79u);        // object is open

// The rows of one statement, read in full.
struct QueryRows {
    std::vector<std::string> columns;  // UTF-8 names as the statement gives them
    std::vector<std::vector<_variant_t>> rows;
};

class _Connection {
public:
    _Connection() = default;
    ~_Connection();
    _Connection(const _Connection&) = delete;
    _Connection& operator=(const _Connection&) = delete;

    // Opens the database that the string's "Data Source" names (text in
    // the program's code page), read-only. User, password and options are
    // accepted as ADO takes them.
    void Open(const std::string& connectionString, const std::string& user, const std::string& password,
        long options);
    void Close();
    long GetState() const { return m_db ? adStateOpen : adStateClosed; }
    const std::string& GetConnectionString() const { return m_connectionString; }

    // Runs one statement that only reads and drops its rows.
    void Execute(const std::string& sql, long options);
    // Runs one statement that only reads and returns all its rows. More
    // than one statement, or one that would change the database, is refused.
    QueryRows Query(const std::string& sql);

private:
    struct sqlite3_stmt* Prepare(const std::string& sql);

    sqlite3* m_db = nullptr;
    // Statements prepared on this connection, most recent last: the wizard
    // sends the same statements again as the user moves between pages.
    std::vector<std::pair<std::string, struct sqlite3_stmt*>> m_prepared;
    std::string m_connectionString;
    std::string m_path;  // program code page
};

// The smart pointer the callers hold; CreateInstance makes a new object.
template <class T>
class AdoPtr {
public:
    AdoPtr() = default;
    AdoPtr(std::nullptr_t) {}
    HRESULT CreateInstance()
    {
        m_object = std::make_shared<T>();
        return S_OK;
    }
    void Release() { m_object.reset(); }
    T* operator->() const
    {
        if (!m_object)
            ThrowComError(E_POINTER, u"Invalid pointer.");
        return m_object.get();
    }
    T* GetInterfacePtr() const { return m_object.get(); }
    explicit operator bool() const { return m_object != nullptr; }
    bool operator==(std::nullptr_t) const { return !m_object; }

private:
    std::shared_ptr<T> m_object;
};

typedef AdoPtr<_Connection> _ConnectionPtr;
