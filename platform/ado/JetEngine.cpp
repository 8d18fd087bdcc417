#include "platform/ado/JetEngine.h"

#include "platform/CodePage.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionString.h"

#include <sqlite3.h>

#include <sys/stat.h>

void JetEngine::CompactDatabase(const std::string& sourceConnection, const std::string& destinationConnection)
{
    CConnectionString source, destination;
    if (!source.Parse(sourceConnection) || !destination.Parse(destinationConnection))
        ThrowComError(ADO_E_PROVIDER_FAILED, u"The connection string is not valid.");
    std::string from = AnsiToUtf8(source.Get("Data Source"));
    std::string to = AnsiToUtf8(destination.Get("Data Source"));
    if (from.empty() || to.empty())
        ThrowComError(ADO_E_PROVIDER_FAILED, u"The connection string names no data source.");
    struct stat info;
    if (lstat(to.c_str(), &info) == 0)
        ThrowComError(ADO_E_PROVIDER_FAILED, Utf8ToUtf16("Database '" + to + "' already exists."));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(from.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        ThrowComError(ADO_E_PROVIDER_FAILED, Utf8ToUtf16("Could not find file '" + from + "'."));
    }
    // The destination goes in as a bound value, never as statement text.
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, to.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(statement);
    }
    std::string message = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (rc != SQLITE_DONE && rc != SQLITE_OK)
        ThrowComError(ADO_E_PROVIDER_FAILED, Utf8ToUtf16(message));
}
