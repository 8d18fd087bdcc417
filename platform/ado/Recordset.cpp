#include "platform/ado/Recordset.h"

#include "platform/CodePage.h"

#include <algorithm>

namespace {

// Names are matched without regard to the case of ASCII letters, as the
// database's column names are.
char Folded(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

[[noreturn]] void Fail(HRESULT hr, const char16_t* text)
{
    ThrowComError(hr, text);
}

} // namespace

void _Recordset::Open(const std::string& source, const _ConnectionPtr& connection, long, long lockType, long)
{
    if (m_open)
        Fail(ADO_E_OBJECTOPEN, u"Operation is not allowed when the object is open.");
    if (lockType != adLockReadOnly && lockType != adLockUnspecified)
        Fail(DB_E_ERRORSINCOMMAND, u"Only read-only recordsets can be opened on this database.");
    m_rows = connection->Query(source);
    m_columnIndex.clear();
    m_firstOfItsName.clear();
    for (size_t i = 0; i < m_rows.columns.size(); ++i)
        m_firstOfItsName.push_back(m_columnIndex.emplace(m_rows.columns[i], static_cast<int>(i)).second);
    m_nextColumn = 0;
    m_open = true;
    m_position = 0;
}

void _Recordset::Close()
{
    RequireOpen();
    m_open = false;
    m_rows = QueryRows();
    m_columnIndex.clear();
    m_firstOfItsName.clear();
    m_nextColumn = 0;
    m_position = 0;
}

void _Recordset::RequireOpen() const
{
    if (!m_open)
        Fail(ADO_E_OBJECTCLOSED, u"Operation is not allowed when the object is closed.");
}

long _Recordset::GetRecordCount() const
{
    RequireOpen();
    return static_cast<long>(m_rows.rows.size());
}

bool _Recordset::IsEOF() const
{
    RequireOpen();
    return m_rows.rows.empty() || m_position >= static_cast<long>(m_rows.rows.size());
}

bool _Recordset::IsBOF() const
{
    RequireOpen();
    return m_rows.rows.empty() || m_position < 0;
}

void _Recordset::MoveFirst()
{
    RequireOpen();
    m_position = 0;
}

void _Recordset::MoveNext()
{
    if (IsEOF())
        Fail(ADO_E_NOCURRENTRECORD, u"Either BOF or EOF is True, or the current record has been deleted. "
                                    u"Requested operation requires a current record.");
    ++m_position;
}

void _Recordset::MovePrevious()
{
    if (IsBOF())
        Fail(ADO_E_NOCURRENTRECORD, u"Either BOF or EOF is True, or the current record has been deleted. "
                                    u"Requested operation requires a current record.");
    --m_position;
}

void _Recordset::MoveLast()
{
    RequireOpen();
    m_position = static_cast<long>(m_rows.rows.size()) - 1;
}

size_t _Recordset::FoldedHash::operator()(const std::string& name) const
{
    size_t hash = 14695981039346656037ull;  // FNV-1a
    for (char c : name)
        hash = (hash ^ static_cast<unsigned char>(Folded(c))) * 1099511628211ull;
    return hash;
}

bool _Recordset::FoldedEqual::operator()(const std::string& a, const std::string& b) const
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return Folded(x) == Folded(y);
    });
}

int _Recordset::ColumnIndex(const std::string& column) const
{
    const size_t columns = m_rows.columns.size();
    size_t index = m_nextColumn;
    if (index >= columns || !m_firstOfItsName[index] || !FoldedEqual()(m_rows.columns[index], column)) {
        auto found = m_columnIndex.find(column);
        if (found == m_columnIndex.end())
            return -1;
        index = static_cast<size_t>(found->second);
    }
    m_nextColumn = (index + 1) % columns;  // the last field is followed by the next row's first
    return static_cast<int>(index);
}

_variant_t _Recordset::GetCollect(const std::string& column) const
{
    RequireOpen();
    bool ascii = std::all_of(column.begin(), column.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    int index = ColumnIndex(ascii ? column : AnsiToUtf8(column));
    if (index < 0)
        Fail(ADO_E_ITEMNOTFOUND, u"Item cannot be found in the collection corresponding to the requested "
                                 u"name or ordinal.");
    if (IsEOF() || IsBOF())
        Fail(ADO_E_NOCURRENTRECORD, u"Either BOF or EOF is True, or the current record has been deleted. "
                                    u"Requested operation requires a current record.");
    return m_rows.rows[m_position][index];
}

int _Recordset::GetFieldCount() const
{
    RequireOpen();
    return static_cast<int>(m_rows.columns.size());
}

std::string _Recordset::GetFieldName(int index) const
{
    RequireOpen();
    return index >= 0 && index < GetFieldCount() ? m_rows.columns[index] : std::string();
}
