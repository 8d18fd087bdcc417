// The records the wizard's storages keep: list records with a chosen flag,
// main-question formats, automatic sub-question requests and table-of-
// contents positions (six 16-bit levels: book key, then levels 1 to 5).
#pragma once

#include "platform/AnsiString.h"

#include <string_view>

struct WDS_DATA_BASE {
    virtual ~WDS_DATA_BASE() = default;
};

struct WDS_DATA_LISTTYPE_BASE : WDS_DATA_BASE {
    int selected = 0;
};

struct WDS_DATA_SELECTDAIMON : WDS_DATA_LISTTYPE_BASE {
    int code = 0;
};

struct WDS_DATA_SELECTSHOMONAUTO : WDS_DATA_LISTTYPE_BASE {
    int code = 0;
    int count = 0;
};

struct WDS_DATA_SELECTINDEX_BASE : WDS_DATA_LISTTYPE_BASE {
    static constexpr int kLevels = 6;
    int level[kLevels] = {};

    // Leading non-zero levels minus one: -1 without a book, 5 for all six.
    virtual int GetDepth() const;
    // Reads the text form: four hexadecimal digits per level; a level whose
    // group is incomplete or missing is 0.
    virtual void SetCode(const char* text);
    virtual void GetCode(CString& out) const;
    virtual void SetCode(const CString& text);
    // "%04x" per level from 0 to depth; empty for a negative depth.
    virtual void FormatCode(CString& out, int depth) const;

    // One level of the text form: the hexadecimal digits at the start of
    // at most four characters, 0 when there are none. A sign is no digit:
    // a level read back stays a 16-bit value that writes as four digits.
    static int ReadLevelGroup(std::string_view group);
};
