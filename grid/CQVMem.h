// CQVMem: the sparse cell store of one sheet. Rows and columns are indexed
// from any integer (negative ones hold the heading cells); only written
// cells take room.
#pragma once

#include "grid/CQVCell.h"

#include <map>
#include <memory>

class CQVCtrl;

class CQVMem {
public:
    CQVMem() = default;
    virtual ~CQVMem();
    CQVMem(const CQVMem&) = delete;
    CQVMem& operator=(const CQVMem&) = delete;

    void SetOwner(CQVCtrl* owner) { m_owner = owner; }
    CQVCtrl* GetOwner() const { return m_owner; }

    // Notifications of a change of the current row and column.
    virtual void OnRowChanged(int oldRow, int newRow) {}
    virtual void OnColChanged(int oldCol, int newCol) {}
    // Whether the current cell may move; 1 allows.
    virtual int CanMove(int oldCol, int oldRow, int newCol, int newRow) { return 1; }

    // Merges the stored cell into cell: 0, or 1 when there is none.
    virtual int GetCell(int col, int row, CQVCell& cell);
    // Merges cell into the stored cell, creating it when missing: 0.
    virtual int SetCell(int col, int row, const CQVCell& cell);
    virtual void DeleteCell(int col, int row);
    virtual void DeleteAll();

    int GetStoredCount() const;

private:
    CQVCtrl* m_owner = nullptr;
    std::map<int, std::map<int, std::unique_ptr<CQVCell>>> m_rows;
};
