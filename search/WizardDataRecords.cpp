#include "search/WizardDataRecords.h"

#include <charconv>
#include <cstring>

int WDS_DATA_SELECTINDEX_BASE::GetDepth() const
{
    int count = 0;
    while (count < kLevels && level[count] != 0)
        ++count;
    return count - 1;
}

void WDS_DATA_SELECTINDEX_BASE::SetCode(const char* text)
{
    size_t length = text ? std::strlen(text) : 0;
    for (int i = 0; i < kLevels; ++i) {
        if (length >= static_cast<size_t>(4 * (i + 1)))
            level[i] = ReadLevelGroup(std::string_view(text + 4 * i, 4));
        else
            level[i] = 0;
    }
}

void WDS_DATA_SELECTINDEX_BASE::GetCode(CString& out) const
{
    FormatCode(out, GetDepth());
}

void WDS_DATA_SELECTINDEX_BASE::SetCode(const CString& text)
{
    SetCode(static_cast<const char*>(text));
}

void WDS_DATA_SELECTINDEX_BASE::FormatCode(CString& out, int depth) const
{
    out.Empty();
    for (int i = 0; i <= depth && i < kLevels; ++i) {
        CString group;
        group.Format("%04x", level[i]);
        out += group;
    }
}

int WDS_DATA_SELECTINDEX_BASE::ReadLevelGroup(std::string_view group)
{
    // An unsigned reading takes no sign, blank or "0x".
    group = group.substr(0, 4);
    unsigned value = 0;
    std::from_chars(group.data(), group.data() + group.size(), value, 16);
    return static_cast<int>(value);
}
