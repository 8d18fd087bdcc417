// ADO recordsets over SQLite: a static, read-only cursor over rows read in
// full when the recordset opens, so a recordset stays readable after its
// connection is closed or reopened. Fields are found by name without regard
// to case.
#pragma once

#include "platform/ado/Connection.h"

#include <string>
#include <unordered_map>
#include <vector>

// Cursor and lock types.
constexpr long adOpenUnspecified = -1;
constexpr long adOpenForwardOnly = 0;
constexpr long adOpenKeyset = 1;
constexpr long adOpenDynamic = 2;
constexpr long adOpenStatic = 3;
constexpr long adLockUnspecified = -1;
constexpr long adLockReadOnly = 1;
constexpr long adLockPessimistic = 2;
constexpr long adLockOptimistic = 3;
constexpr long adLockBatchOptimistic = 4;

class _Recordset {
public:
    // Runs the statement on the open connection and keeps its rows; the
    // cursor stands on the first row. Only read-only locking is served.
    void Open(const std::string& source, const _ConnectionPtr& connection, long cursorType, long lockType,
        long options);
    void Close();
    long GetState() const { return m_open ? adStateOpen : adStateClosed; }

    long GetRecordCount() const;
    bool IsEOF() const;
    bool IsBOF() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();

    // The value of a column of the current row; ComError 0x800A0CC1 for a
    // name that no column has, 0x800A0BCD when there is no current row.
    _variant_t GetCollect(const std::string& column) const;
    int GetFieldCount() const;
    std::string GetFieldName(int index) const;  // UTF-8

private:
    void RequireOpen() const;
    int ColumnIndex(const std::string& column) const;

    bool m_open = false;
    QueryRows m_rows;
    // Names compared and hashed without regard to the case of ASCII letters.
    struct FoldedHash {
        size_t operator()(const std::string& name) const;
    };
    struct FoldedEqual {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    // Each column name to its first column: a field is read by name for
    // every row.
    std::unordered_map<std::string, int, FoldedHash, FoldedEqual> m_columnIndex;
    // The column after the last one found: readers go through a row's
    // fields in the same order for every row, so it is tried first (when
    // no column before it has the same name).
    mutable size_t m_nextColumn = 0;
    std::vector<bool> m_firstOfItsName;
    long m_position = 0;  // -1 before the first row, size after the last
};

typedef AdoPtr<_Recordset> _RecordsetPtr;
