#include "printfile/SaveFailure.h"

#include "elements/CXslNode.h"
#include "model/CEditPrint.h"
#include "platform/CodePage.h"

#include <utility>

CSaveFailure::CSaveFailure(std::string file, std::string part, const std::string& cause)
    : std::runtime_error(cause), m_file(std::move(file)), m_part(std::move(part)), m_cause(cause)
{
}

CSaveFailure CSaveFailure::WithFile(const std::string& file) const
{
    return CSaveFailure(m_file.empty() ? file : m_file, m_part, m_cause);
}

CSaveFailure CSaveFailure::WithPart(const std::string& part) const
{
    return CSaveFailure(m_file, m_part.empty() ? part : m_part, m_cause);
}

std::string CSaveFailure::Describe() const
{
    return "ファイル: " + m_file + "\n部分: " + (m_part.empty() ? std::string("プリント全体") : m_part) +
           "\n原因: " + m_cause;
}

std::string PrintFilePartOf(CEditPrint& root, int index)
{
    // The question template is written anew by every save from the
    // paragraphs as they stand.
    if (!root.WriteQuestionTemplate())
        return {};
    const CQVXMLNode* questionTemplate = root.GetQuestionTemplate();
    if (!questionTemplate || index < 0 || index >= questionTemplate->GetChildCount())
        return {};
    const auto* entry = dynamic_cast<const CXslApplyTemplates*>(questionTemplate->GetChildAt(index));
    if (!entry)
        return {};
    return Utf16ToAnsi(std::u16string(static_cast<const char16_t*>(entry->m_strSelect)));
}
