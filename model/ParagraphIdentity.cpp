#include "model/ParagraphIdentity.h"

#include "model/CEditSentence.h"
#include "platform/WideCrt.h"

namespace {

const char16_t kIdentityName[] = u"vako:question-identity";

// Record kind, then the nine values of the re-search list node.
constexpr int kStoredCount = 1 + CMondaiInfo::kValueCount;

} // namespace

CMondaiInfo GetParagraphIdentity(const CEditSentence& paragraph)
{
    CMondaiInfo info(1);
    CStringW stored;
    if (!paragraph.m_attributes.Lookup(kIdentityName, stored))
        return info;
    LONG values[kStoredCount];
    const char16_t* cursor = stored.GetString();
    for (LONG& value : values) {
        char16_t* end = nullptr;
        const long parsed = wcstol(cursor, &end, 10);
        if (end == cursor)
            return CMondaiInfo(1); // not written by SetParagraphIdentity
        value = static_cast<LONG>(parsed);
        cursor = end;
    }
    info.m_nKind = values[0];
    int32_t nine[CMondaiInfo::kValueCount];
    for (int i = 0; i < CMondaiInfo::kValueCount; ++i)
        nine[i] = values[i + 1];
    info.SetFromIdNode2(nine);
    return info;
}

void SetParagraphIdentity(CEditSentence& paragraph, const CMondaiInfo& info)
{
    int32_t nine[CMondaiInfo::kValueCount];
    info.GetIdNode2(nine);
    CStringW text;
    text.Format(u"%d", static_cast<int>(info.m_nKind));
    for (int32_t value : nine) {
        CStringW part;
        part.Format(u" %d", static_cast<int>(value));
        text += part;
    }
    paragraph.m_attributes.SetAt(kIdentityName, text);
}
