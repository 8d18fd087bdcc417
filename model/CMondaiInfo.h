// CMondaiInfo: the identity of one question of a worksheet: which question
// of the question bank it came from (six classification codes, a question
// id and a sub id) and whether the user has changed it since it was taken.
// Every paragraph carries one, and the document root lists one per question
// text for the print file's header and the re-search library.
//
// A record whose codes are exactly (999, 0, 0, 0, 0, 0) is unregistered:
// the question was made in the editor; the root gives such questions the
// ids 99980001, 99980002, ... (sub-questions 20001, 20002, ...) before a
// save.
//
// Text forms: the three-value header form (question id "%08d", sub id
// "%05d", changed flag "%d") and the nine-value form (codes, ids and flag,
// each "%d"). Parsing reads base-10 integers as the run-time's wcstol does
// with a 32-bit long: a value out of range is clamped to the int32 range.
#pragma once

#include "platform/CStringW.h"
#include "platform/Object.h"
#include "platform/WinTypes.h"

#include <cstdint>

// The list nodes exchanged with the re-search library, in the platform's
// own layout (the pointer is as wide as the platform's).
//
// List node handed to the re-search library's "SearchProc" entry point.
struct MONDAI_ID_NODE {
    double key = 0.0;          // question id x 100000.0 + sub id
    int32_t changed = 0;
    MONDAI_ID_NODE* next = nullptr; // set by the caller that builds the list
};

// List node handed to "SearchProc2" and "SearchProc20": the six codes, the
// question id, the sub id and the changed flag.
struct MONDAI_ID_NODE2 {
    int32_t values[9] = {};
    MONDAI_ID_NODE2* next = nullptr; // set by the caller that builds the list
};

class CMondaiInfo : public CObject {
public:
    static constexpr int kCodeCount = 6;
    static constexpr int kValueCount = 9; // codes, question id, sub id, changed
    static constexpr LONG kUnregisteredCode = 999;
    // Editor-made questions are numbered from kEditorQuestionBase + 1 and
    // their editor-made sub-questions from kEditorSubBase + 1.
    static constexpr LONG kEditorQuestionBase = 99980000;
    static constexpr LONG kEditorSubBase = 20000;

    // Codes (999, 0, 0, 0, 0, 0), ids -1, not changed.
    explicit CMondaiInfo(LONG kind = 1);
    CMondaiInfo(const CMondaiInfo& other);
    CMondaiInfo& operator=(const CMondaiInfo& other);
    ~CMondaiInfo() override = default;

    // Kind, codes, ids and changed flag.
    void CopyFrom(const CMondaiInfo& other);
    void SetIds(LONG questionId, LONG subId, LONG changed);
    void SetCodes(const LONG codes[kCodeCount]);

    // Question id, sub id and changed flag from three texts (base 10).
    void ParseIds(const CStringW& questionId, const CStringW& subId, const CStringW& changed);
    void FormatIds(CStringW& questionId, CStringW& subId, CStringW& changed) const;
    // The nine values from and into nine texts, in the order codes,
    // question id, sub id, changed flag.
    void ParseAll(const CStringW texts[kValueCount]);
    void FormatAll(CStringW texts[kValueCount]) const;

    void GetIdNode(MONDAI_ID_NODE& node) const;
    void GetIdNode2(int32_t values[kValueCount]) const;
    void SetFromIdNode2(const int32_t values[kValueCount]);

    // 1 when the codes are (999, 0, 0, 0, 0, 0).
    BOOL IsUnregistered() const;
    // Same question id and sub id.
    BOOL HasSameIds(const CMondaiInfo& other) const;

    LONG m_nKind;
    LONG m_nCodes[kCodeCount];
    LONG m_nQuestionId = -1;
    LONG m_nSubId = -1;
    LONG m_nChanged = 0;

private:
    // wcstol with a 32-bit long: out-of-range values clamp to the int32 range.
    static LONG ParseDecimal(const CStringW& text);
};
