#include "search/MdbController.h"

#include "platform/CodePage.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/JetEngine.h"
#include "platform/ui/MessageBox.h"
#include "search/PathManager.h"
#include "search/ProgramFolder.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

const char kDefaultMdbPassword[] = "37061958";

bool CMdbControllerBase::s_opened = false;

namespace {

constexpr const char* kPartNames[] = {"DAI", "RAN", "KAI", "SETSU"};

bool PathExists(const CString& path)
{
    struct stat info;
    return !path.IsEmpty() && lstat(AnsiToUtf8(path.str()).c_str(), &info) == 0;
}

} // namespace

CMdbControllerBase::~CMdbControllerBase()
{
    CloseAll();
}

CString CMdbControllerBase::MakeSelect(int table, const CString& where)
{
    CString sql;
    sql.Format("SELECT * FROM M%02d", table);
    if (!where.IsEmpty())
        sql += " " + where;
    return sql;
}

int CMdbControllerBase::Open()
{
    if (s_opened)
        return 1;
    BuildConnectionStrings();
    if (!Connect())
        return 0;
    s_opened = true;
    return 1;
}

int CMdbControllerBase::CompactAll()
{
    CloseAll();
    return Compact(1) && Compact(2) && Connect();
}

int CMdbControllerBase::ReopenSet1()
{
    CloseAll();
    BuildSet1Strings();
    return OpenSet1();
}

int CMdbControllerBase::ReopenSet2()
{
    CloseAll();
    return OpenSet2();
}

int CMdbControllerBase::Reconnect()
{
    CloseAll();
    return Connect();
}

int CMdbControllerBase::Close()
{
    CloseAll();
    return 1;
}

int CMdbControllerBase::OpenConnection(_ConnectionPtr& conn, const CString& connectionString, int options)
{
    try {
        conn.Release();
        conn.CreateInstance();
        conn->Open(connectionString.str(), "", "", options);
        return 1;
    } catch (const ComError& e) {
        ShowDbError(e.Error(), e.Description());
        return 0;
    }
}

int CMdbControllerBase::OpenRecordsetEx(_RecordsetPtr& rs, const CString& sql, int db, int location, int cursorType,
    int lockType, int options)
{
    try {
        rs.CreateInstance();
        rs->Open(sql.str(), GetOpenConnection(db, location), cursorType, lockType, options);
        return 1;
    } catch (const ComError& e) {
        ShowDbError(e.Error(), e.Description());
        return 0;
    }
}

int CMdbControllerBase::OpenRecordset(_RecordsetPtr& rs, const CString& sql, int db, int location, int lockCode)
{
    try {
        rs.CreateInstance();
        rs->Open(sql.str(), GetConnection(db, location), adOpenStatic, LockTypeOf(lockCode), adOptionUnspecified);
        return 1;
    } catch (const ComError& e) {
        ShowDbError(e.Error(), e.Description());
        return 0;
    }
}

int CMdbControllerBase::OpenTable(_RecordsetPtr& rs, const CString& where, int table, int location, int lockCode)
{
    return OpenRecordset(rs, MakeSelect(table, where), DatabaseOfTable(table), location, lockCode);
}

int CMdbControllerBase::Execute(const CString& sql, int db, int location)
{
    try {
        GetOpenConnection(db, location)->Execute(sql.str(), adExecuteNoRecords);
        return 1;
    } catch (const ComError& e) {
        ShowDbError(e.Error(), e.Description());
        return 0;
    }
}

VARIANT CMdbControllerBase::GetPartData(_RecordsetPtr& rs, int part, int table)
{
    return GetPartField(rs, part, table, "M");
}

VARIANT CMdbControllerBase::GetPartTemplate(_RecordsetPtr& rs, int part, int table)
{
    return GetPartField(rs, part, table, "S");
}

short CMdbControllerBase::GetKeyLevel(_RecordsetPtr& rs, int level, int table)
{
    if (level < 0 || level > 5 || (table != 20 && table != 30 && table != 40 && table != 50))
        return -1;
    CString column;
    if (level == 0)
        column.Format("M%dSKEY", table);
    else
        column.Format("M%dMK%d", table, level);
    return rs->GetCollect(column.str()).LowWord();
}

void CMdbControllerBase::SetDiscDataPath(const CString& path)
{
    m_dataStrings[1] = m_baseString + MakeDataSource(path);
}

void CMdbControllerBase::BuildConnectionStrings()
{
    // The password is quoted like a path: a setting cannot add an item.
    m_baseString.Format(GetConnectionFormat(), QuoteConnectionValue(GetPassword().str()).c_str());
    m_keyStrings[0] = m_baseString + MakeDataSource(GetKeyDbPath());
    m_dataStrings[0] = m_baseString + MakeDataSource(GetDataDbPath());
    m_workString = m_baseString + MakeDataSource(GetWorkDbPath());
    m_keyStrings[2] = m_baseString + MakeDataSource(GetThirdKeyDbPath());
    m_dataStrings[2] = m_baseString + MakeDataSource(GetThirdDataDbPath());
}

void CMdbControllerBase::BuildSet1Strings()
{
    m_keyStrings[1] = m_baseString + MakeDataSource(GetDiscKeyDbPath());
    m_dataStrings[1] = m_baseString + MakeDataSource(GetDiscDataDbPath());
}

CString CMdbControllerBase::GetConnectionFormat()
{
    return "Provider=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=%s;";
}

CString CMdbControllerBase::GetPassword()
{
    return kDefaultMdbPassword;
}

CString CMdbControllerBase::MakeDataSource(const CString& path)
{
    return "Data Source=" + CString(QuoteConnectionValue(path.str())) + ";";
}

int CMdbControllerBase::Connect()
{
    _ConnectionPtr* handles[] = {&m_key0, &m_data0, &m_key1, &m_data1, &m_key2, &m_data2};
    try {
        for (_ConnectionPtr* handle : handles) {
            handle->Release();
            handle->CreateInstance();
        }
        m_key0->Open(m_keyStrings[0].str(), "", "", adOptionUnspecified);
        return 1;
    } catch (const ComError& e) {
        CloseAll();
        ShowDbError(e.Error(), e.Description());
        throw;
    }
}

int CMdbControllerBase::OpenSetWith(int location)
{
    int ok = OpenConnection(m_key0, m_keyStrings[0], adOptionUnspecified);
    ok &= OpenConnection(m_data0, m_dataStrings[0], adOptionUnspecified);
    ok &= OpenConnection(*HandleOf(0, location), m_keyStrings[location], adOptionUnspecified);
    ok &= OpenConnection(*HandleOf(1, location), m_dataStrings[location], adOptionUnspecified);
    return ok ? 1 : 0;
}

int CMdbControllerBase::OpenSet1()
{
    return OpenSetWith(1);
}

int CMdbControllerBase::OpenSet2()
{
    return OpenSetWith(2);
}

int CMdbControllerBase::Compact(int which)
{
    CString work = GetWorkDbPath();
    if (!DeleteWorkFile(work))
        return 0;
    try {
        CString destination = m_workString + "Jet OLEDB:Engine Type=5;";
        CString source = which == 1 ? m_keyStrings[0] : m_dataStrings[0];
        JetEngine().CompactDatabase(source.str(), destination.str());
    } catch (const ComError& e) {
        ShowDbError(e.Error(), e.Description());
        return 0;
    }
    CString database = which == 1 ? GetKeyDbPath() : GetDataDbPath();
    if (!DeleteWorkFile(database))
        return 0;
    if (std::rename(AnsiToUtf8(work.str()).c_str(), AnsiToUtf8(database.str()).c_str()) != 0) {
        AfxMessageBox("Rename 処理に失敗しました。\n\n" + work, MB_OK);
        return 0;
    }
    return 1;
}

int CMdbControllerBase::DeleteWorkFile(const CString& path)
{
    if (!PathExists(path))
        return 1;
    if (unlink(AnsiToUtf8(path.str()).c_str()) == 0)
        return 1;
    AfxMessageBox("作業用ファイルが削除できません。\n\n" + path, MB_OK);
    return 0;
}

void CMdbControllerBase::CloseAll()
{
    _ConnectionPtr* handles[] = {&m_key0, &m_data0, &m_key1, &m_data1, &m_key2, &m_data2};
    for (_ConnectionPtr* handle : handles) {
        if (*handle) {
            if ((*handle)->GetState() == adStateOpen)
                (*handle)->Close();
            handle->Release();
        }
    }
}

_ConnectionPtr* CMdbControllerBase::HandleOf(int db, int location)
{
    static _ConnectionPtr none;
    switch (location) {
    case 0:
        return db == 1 ? &m_data0 : &m_key0;
    case 1:
        return db == 1 ? &m_data1 : &m_key1;
    case 2:
        return db == 1 ? &m_data2 : &m_key2;
    default:
        none.Release();
        return &none;
    }
}

_ConnectionPtr CMdbControllerBase::GetConnection(int db, int location)
{
    if (db == 1) {
        _ConnectionPtr conn = m_data0;
        if (conn->GetState() != adStateClosed)
            conn->Close();
        switch (location) {
        case 0:
            conn->Open(m_dataStrings[0].str(), "", "", adOptionUnspecified);
            break;
        case 1:
            SetDiscDataPath(GetDiscDataDbPath());
            conn->Open(m_dataStrings[1].str(), "", "", adOptionUnspecified);
            break;
        case 2:
            conn->Open(m_dataStrings[2].str(), "", "", adOptionUnspecified);
            break;
        default:
            break;
        }
        return conn;
    }
    _ConnectionPtr conn = m_key0;
    if (conn->GetState() == adStateClosed)
        conn->Open(m_keyStrings[0].str(), "", "", adOptionUnspecified);
    return conn;
}

_ConnectionPtr CMdbControllerBase::GetOpenConnection(int db, int location)
{
    if (location < 0 || location > 2)
        return _ConnectionPtr();
    _ConnectionPtr conn = *HandleOf(db, location);
    const CString& text = db == 1 ? m_dataStrings[location] : m_keyStrings[location];
    if (conn->GetState() == adStateClosed)
        conn->Open(text.str(), "", "", adOptionUnspecified);
    return conn;
}

int CMdbControllerBase::DatabaseOfTable(int table)
{
    switch (table) {
    case 5:
    case 10:
    case 20:
    case 25:
    case 30:
    case 40:
        return 0;
    case 50:
        return 1;
    default:
        return table;
    }
}

int CMdbControllerBase::LockTypeOf(int code)
{
    return code >= 1 && code <= 4 ? code : -1;
}

CString CMdbControllerBase::GetProgramFolder()
{
    return RunningProgramFolder();
}

VARIANT CMdbControllerBase::GetPartField(_RecordsetPtr& rs, int part, int table, const CString& prefix)
{
    if (rs->GetRecordCount() == 0)
        return _variant_t(u"");
    CString column;
    column.Format("M%d", table);
    column += prefix;
    if (part >= 0 && part < 4)
        column += kPartNames[part];
    return rs->GetCollect(column.str());
}

void CMdbControllerBase::ShowDbError(HRESULT code, const std::u16string& description)
{
    // The teacher reads what happened; the engine's own words follow for
    // whoever supports the installation.
    CString text = "問題データベースの処理中にエラーが発生しました。\n"
                   "データベースのファイルが壊れているか、問題データベースではない可能性があります。\n\n";
    CString detail;
    detail.Format("DB Run-time error '%d (%x)'", static_cast<int>(code), static_cast<unsigned>(code));
    text += detail;
    text += "\n\n";
    // The engine names the file it could not open: every character kept.
    text += CString(Utf16ToAnsiPath(description));
    text += "\n\n";
    AfxMessageBox(text, MB_OK);
}

// ---- product

void CMdbController::Release()
{
    CServiceSingleton<CMdbController>::Release();
    s_opened = false;
}

CString CMdbController::GetPassword()
{
    CString password = CPathManager::GetInstance()->ReadProductSetting("Path", "MdbPassword");
    return password.IsEmpty() ? CMdbControllerBase::GetPassword() : password;
}

CString CMdbController::GetKeyDbPath()
{
    return CPathManager::GetInstance()->GetKeyDbPath();
}

CString CMdbController::GetDataDbPath()
{
    return CPathManager::GetInstance()->GetDataDbPath();
}

CString CMdbController::GetDiscDataDbPath()
{
    return CPathManager::GetInstance()->GetDiscDataDbPath();
}
