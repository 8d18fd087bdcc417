#include "search/convert/QvpConvertManager.h"

#include "search/convert/ConvDestPathCreator.h"
#include "search/convert/QvpConverter.h"
#include "search/printgen/QvpConvertAssist.h"

void QvpConvertManager::CreateFor(std::unique_ptr<QvpConverterImpl>& converter,
                                  std::unique_ptr<ConvDestPathCreator>& chooser, int kind)
{
    switch (kind) {
    case 0:
        chooser = std::make_unique<ConvDestPathCreatorHtml>();
        converter = std::make_unique<QvpConverterImplHtml>(m_assist->GetConverterPath());
        break;
    case 1:
        chooser = std::make_unique<ConvDestPathCreatorWord>();
        converter = std::make_unique<QvpConverterImplWord>(m_assist->GetEditorExePath());
        break;
    case 2:
        chooser = std::make_unique<ConvDestPathCreatorTaro>();
        converter = std::make_unique<QvpConverterImplTaro>(m_assist->GetEditorExePath());
        break;
    default:
        chooser.reset();
        converter.reset();
        break;
    }
    if (converter)
        converter->SetOwner(m_owner);
}

BOOL QvpConvertManager::ConvertSingle(const CString& source, int kind)
{
    m_failure.Empty();
    m_notes.Empty();
    std::unique_ptr<QvpConverterImpl> converter;
    std::unique_ptr<ConvDestPathCreator> chooser;
    CreateFor(converter, chooser, kind);
    if (!converter || !chooser)
        return FALSE;
    const CString destination = chooser->ChooseDestination(m_owner);
    if (destination.IsEmpty())
        return FALSE;
    QvpConverter driver(converter.get());
    const BOOL converted = driver.Convert(source, destination);
    if (!converted)
        m_failure = converter->GetFailure();
    m_notes = converter->GetNotes();
    return converted;
}

BOOL QvpConvertManager::ConvertMultiple(const std::vector<CString>& sources, int count, int kind)
{
    m_failure.Empty();
    m_notes.Empty();
    std::unique_ptr<QvpConverterImpl> converter;
    std::unique_ptr<ConvDestPathCreator> chooser;
    CreateFor(converter, chooser, kind);
    if (!converter || !chooser || count < 1 || size_t(count) > sources.size())
        return FALSE;
    std::vector<CString> destinations;
    if (!chooser->ChooseDestinations(m_owner, destinations, count))
        return FALSE;
    QvpConverterMultiple driver(converter.get());
    const BOOL converted = driver.ConvertAll(sources, destinations, count);
    if (!converted)
        m_failure = converter->GetFailure();
    m_notes = converter->GetNotes();
    return converted;
}
