#include "printfile/SaveTransaction.h"

#include "platform/CodePage.h"

#include <stdexcept>

std::unique_ptr<vako::CStagedFile> CSaveTransaction::NewStagedFile(const CString& target, CString& temporary)
{
    auto file = std::make_unique<vako::CStagedFile>(AnsiToUtf8(static_cast<const char*>(target)));
    if (!file->IsValid())
        throw std::runtime_error("no temporary file beside the target");
    temporary = CString(Utf8ToAnsi(file->TempPathUtf8()).c_str());
    return file;
}

CString CSaveTransaction::StageSideFile(const CString& target)
{
    CString temporary;
    m_sideFiles.push_back(NewStagedFile(target, temporary));
    return temporary;
}

CString CSaveTransaction::StagePrintFile(const CString& target)
{
    CString temporary;
    m_printFile = NewStagedFile(target, temporary);
    return temporary;
}

BOOL CSaveTransaction::Commit()
{
    for (auto& file : m_sideFiles) {
        if (!file->Commit()) {
            Discard();
            return FALSE;
        }
    }
    if (m_printFile && !m_printFile->Commit()) {
        Discard();
        return FALSE;
    }
    m_sideFiles.clear();
    m_printFile.reset();
    return TRUE;
}

void CSaveTransaction::Discard()
{
    for (auto& file : m_sideFiles)
        file->Discard();
    m_sideFiles.clear();
    if (m_printFile)
        m_printFile->Discard();
    m_printFile.reset();
}
