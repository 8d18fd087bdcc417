// Whether the wizard may offer Word or Ichitaro output on this machine: the
// word processor must be registered as an automation server, and the
// installed editor program, which performs the conversion, must be a
// version that has the conversion switches (2 and later, or 0.92 and
// later before 1). Kinds: 0 Word, 1 Ichitaro.
#pragma once

#include "platform/AnsiString.h"
#include "platform/WinTypes.h"
#include "search/printgen/QvpConvertAssist.h"

#include <memory>

// Whether a word processor is registered for automation.
class ExternalEditorChecker {
public:
    virtual ~ExternalEditorChecker() = default;
    virtual BOOL IsRegistered() const = 0;
    virtual BOOL IsProgIdRegistered(LPCSTR progId) const;
};

class CheckWordReg : public ExternalEditorChecker {
public:
    BOOL IsRegistered() const override { return IsProgIdRegistered("Word.Application"); }
};

class CheckTaroReg : public ExternalEditorChecker {
public:
    BOOL IsRegistered() const override { return IsProgIdRegistered("JXW.Application"); }
};

class ConvertEnableChecker {
public:
    virtual ~ConvertEnableChecker() = default;
    // 0 Word, 1 Ichitaro; any other kind FALSE.
    virtual BOOL IsEnabled(int kind);
    virtual BOOL IsWordEnabled();
    virtual BOOL IsTaroEnabled();
    virtual BOOL IsEditorVersionOk() = 0;
    // The file's version numbers; 0 when it has none.
    virtual int GetMajorVersion(const CString& path);
    virtual int GetMinorVersion(const CString& path);
    // Reads the first two numbers of the file's "FileVersion" ("2.1.0");
    // FALSE when the file is missing or carries no version record. The
    // numbers of the path read last are kept and not read again.
    virtual BOOL ReadFileVersion(const CString& path);

protected:
    int m_major = 0;
    int m_minor = 0;
    CString m_path;
};

class ConvertEnableCheckerConcrete : public ConvertEnableChecker {
public:
    // Takes the assist over.
    explicit ConvertEnableCheckerConcrete(QvpConvertAssistForProduct* assist) : m_assist(assist) {}
    BOOL IsEditorVersionOk() override;

private:
    std::unique_ptr<QvpConvertAssistForProduct> m_assist;
};
