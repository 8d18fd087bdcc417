// The two application-wide tables of the owner-drawn menus: the icon of
// each command (filled from the tool bars) and the texts of the menu items
// by index (an index once given out stays valid).
#pragma once

#include "platform/AnsiString.h"
#include "platform/Object.h"
#include "platform/ui/CWnd.h"

#include <array>
#include <string>
#include <vector>

class CMenuIconTable : public CObject {
public:
    static constexpr int kSize = 512;
    CMenuIconTable();
    ~CMenuIconTable() override;
    CMenuIconTable(const CMenuIconTable&) = delete;
    CMenuIconTable& operator=(const CMenuIconTable&) = delete;

    // Appends a pair; FALSE (the icon destroyed) when the table is full.
    BOOL Add(UINT id, HICON icon);
    // The first icon of the id; null without one.
    HICON FindIcon(UINT id) const;
    // Index of the id's first pair; -1 without one.
    int IndexOf(UINT id) const;
    // Stores the icon in the id's pair and returns the previous one (the
    // caller's now); null, storing nothing, when the id has no pair.
    HICON ReplaceIcon(UINT id, HICON icon);
    int GetCount() const { return m_nCount; }

private:
    struct Pair {
        UINT id = 0;
        HICON icon = nullptr;
    };
    std::array<Pair, kSize> m_pairs{};
    int m_nCount = 0;
};

class CMenuTextTable : public CObject {
public:
    // The index of an equal text (exact byte comparison), appending it
    // when it is absent.
    int FindOrAdd(const char* text);
    // Empty for an index out of range.
    CString GetText(int index) const;
    int GetCount() const { return int(m_texts.size()); }

private:
    std::vector<std::string> m_texts;
};
