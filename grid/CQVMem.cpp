#include "grid/CQVMem.h"

CQVMem::~CQVMem() { DeleteAll(); }

int CQVMem::GetCell(int col, int row, CQVCell& cell)
{
    auto r = m_rows.find(row);
    if (r == m_rows.end())
        return 1;
    auto c = r->second.find(col);
    if (c == r->second.end() || !c->second)
        return 1;
    cell.MergeFrom(*c->second);
    return 0;
}

int CQVMem::SetCell(int col, int row, const CQVCell& cell)
{
    std::unique_ptr<CQVCell>& stored = m_rows[row][col];
    if (!stored)
        stored = std::make_unique<CQVCell>();
    stored->MergeFrom(cell);
    return 0;
}

void CQVMem::DeleteCell(int col, int row)
{
    auto r = m_rows.find(row);
    if (r != m_rows.end())
        r->second.erase(col);
}

void CQVMem::DeleteAll() { m_rows.clear(); }

int CQVMem::GetStoredCount() const
{
    int count = 0;
    for (const auto& [row, cells] : m_rows)
        count += int(cells.size());
    return count;
}
