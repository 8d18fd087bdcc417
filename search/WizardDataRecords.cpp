#include "search/WizardDataRecords.h"

#include <cstdlib>
#include <cstring>
#include <string>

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
            level[i] = static_cast<int>(std::strtol(std::string(text + 4 * i, 4).c_str(), nullptr, 16));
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
