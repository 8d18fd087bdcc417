// Converts the wizard's print files into HTML, Word or Ichitaro documents:
// asks where to save, makes the converter of the kind and runs it. Kinds:
// 0 HTML, 1 Word, 2 Ichitaro.
#pragma once

#include "platform/AnsiString.h"
#include "platform/WinTypes.h"

#include <memory>
#include <vector>

class CWnd;
class ConvDestPathCreator;
class QvpConvertAssistForProduct;
class QvpConverterImpl;

class QvpConvertManager {
public:
    // Neither is owned; owner is the parent of the dialogs shown.
    QvpConvertManager(QvpConvertAssistForProduct* assist, CWnd* owner) : m_assist(assist), m_owner(owner) {}
    virtual ~QvpConvertManager() = default;

    // Several prints into numbered files, not shown (one print: converted
    // and shown); FALSE when the user gave up or a conversion failed.
    virtual BOOL ConvertMultiple(const std::vector<CString>& sources, int count, int kind);
    // One print, converted and shown.
    virtual BOOL ConvertSingle(const CString& source, int kind);
    // The converter and the chooser of a kind; both null for another kind.
    virtual void CreateFor(std::unique_ptr<QvpConverterImpl>& converter, std::unique_ptr<ConvDestPathCreator>& chooser,
                           int kind);

    // Why the last conversion failed (code page 932); empty after a
    // success and when the user gave up.
    const CString& GetFailure() const { return m_failure; }
    // What the editor told of the documents the last conversion wrote with
    // parts left out (code page 932); empty when it told nothing.
    const CString& GetNotes() const { return m_notes; }

private:
    QvpConvertAssistForProduct* m_assist;
    CWnd* m_owner;
    CString m_failure;
    CString m_notes;
};
