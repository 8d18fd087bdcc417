// The database controller: the library's one way into its two question
// databases (the key database, index 0, and the data database, index 1),
// each reachable at the installed folder (location 0), the data disc
// (location 1) or a third place (location 2). It builds the connection
// strings, opens read-only recordsets for the statements the wizard sends,
// reads fields under the names it composes, and shows every database error
// in one message.
#pragma once

#include "platform/AnsiString.h"
#include "platform/ado/Recordset.h"
#include "search/ServiceSingleton.h"

class CMdbControllerBase {
public:
    CMdbControllerBase() = default;
    virtual ~CMdbControllerBase();
    CMdbControllerBase(const CMdbControllerBase&) = delete;
    CMdbControllerBase& operator=(const CMdbControllerBase&) = delete;

    virtual CString MakeSelect(int table, const CString& where);
    virtual int Open();
    virtual int CompactAll();
    virtual int ReopenSet1();
    virtual int ReopenSet2();
    virtual int Reconnect();
    virtual int Close();
    virtual int OpenConnection(_ConnectionPtr& conn, const CString& connectionString, int options);
    virtual int OpenRecordsetEx(_RecordsetPtr& rs, const CString& sql, int db, int location, int cursorType,
        int lockType, int options);
    virtual int OpenRecordset(_RecordsetPtr& rs, const CString& sql, int db, int location, int lockCode);
    virtual int OpenTable(_RecordsetPtr& rs, const CString& where, int table, int location, int lockCode);
    virtual int Execute(const CString& sql, int db, int location);
    virtual VARIANT GetPartData(_RecordsetPtr& rs, int part, int table);
    virtual VARIANT GetPartTemplate(_RecordsetPtr& rs, int part, int table);
    virtual short GetKeyLevel(_RecordsetPtr& rs, int level, int table);
    virtual void SetDiscDataPath(const CString& path);
    virtual void BuildConnectionStrings();
    virtual void BuildSet1Strings();
    virtual CString GetConnectionFormat();
    // The database password of the connection strings: setting
    // Path/MdbPassword of the product, with the product's default.
    virtual CString GetPassword();
    virtual CString GetKeyDbPath() = 0;
    virtual CString GetDiscKeyDbPath() = 0;
    virtual CString GetDataDbPath() = 0;
    virtual CString GetDiscDataDbPath() = 0;
    virtual CString GetWorkDbPath() = 0;
    virtual CString GetThirdKeyDbPath() { return CString(); }
    virtual CString GetThirdDataDbPath() { return CString(); }
    // "Data Source=<path>;" with the path quoted where it must be, so that
    // no path can add an item to the string.
    virtual CString MakeDataSource(const CString& path);
    virtual int Connect();
    virtual int OpenSet1();
    virtual int OpenSet2();
    virtual int Compact(int which);
    virtual int DeleteWorkFile(const CString& path);
    virtual void CloseAll();
    virtual _ConnectionPtr GetConnection(int db, int location);
    virtual _ConnectionPtr GetOpenConnection(int db, int location);
    virtual int DatabaseOfTable(int table);
    virtual int LockTypeOf(int code);
    virtual CString GetProgramFolder();
    virtual VARIANT GetPartField(_RecordsetPtr& rs, int part, int table, const CString& prefix);
    virtual void Nothing() {}
    virtual void ShowDbError(HRESULT code, const std::u16string& description);

    // The connection strings as built (for the tests of the string rules).
    const CString& GetKeyConnectionString(int location) const { return m_keyStrings[location]; }
    const CString& GetDataConnectionString(int location) const { return m_dataStrings[location]; }

protected:
    // Whether a connection was made in this export call; cleared when the
    // controller is released, so the next call connects again.
    static bool s_opened;

private:
    _ConnectionPtr* HandleOf(int db, int location);
    int OpenSetWith(int location);

    _ConnectionPtr m_key0, m_data0;
    _ConnectionPtr m_unused;
    _ConnectionPtr m_key1, m_data1, m_key2, m_data2;
    CString m_baseString;
    CString m_keyStrings[3];
    CString m_dataStrings[3];
    CString m_workString;
};

class CMdbController : public CMdbControllerBase, public CServiceSingleton<CMdbController> {
public:
    // Also forgets the connection of the call: the next call connects again.
    static void Release();

    CString GetPassword() override;
    CString GetKeyDbPath() override;
    CString GetDiscKeyDbPath() override { return CString(); }
    CString GetDataDbPath() override;
    CString GetDiscDataDbPath() override;
    CString GetWorkDbPath() override { return CString(); }
};

// The password the databases were made with; setting Path/MdbPassword
// replaces it.
extern const char kDefaultMdbPassword[];
