// What performs one conversion of a print file: the HTML converter library
// (loaded by its full path), or the editor program started with a
// conversion switch and an argument list (no command line is built from the
// names). Either way a conversion counts only when the destination was
// really written: it exists, is not empty and is newer than the start.
#pragma once

#include "platform/AnsiString.h"
#include "platform/SharedLibrary.h"
#include "platform/WinTypes.h"

#include <ctime>
#include <functional>

class CWnd;

class QvpConverterImpl {
public:
    // path: the converter library or the editor program (code page 932).
    explicit QvpConverterImpl(const CString& path) : m_path(path) {}
    virtual ~QvpConverterImpl() = default;

    virtual BOOL Init() = 0;
    virtual BOOL Terminate() = 0;
    // Quiet: the destination is written and not shown.
    virtual BOOL Convert(const CString& source, const CString& destination) = 0;
    // The destination is written and then shown with its program.
    virtual BOOL ConvertAndShow(const CString& source, const CString& destination) = 0;
    const CString& GetPath() const { return m_path; }

    // Starts the editor with "-<switch> source destination", waits at most
    // the conversion time while the windows keep painting (the owner is
    // disabled meanwhile, so nothing is started twice), ends an editor that
    // overran it, and succeeds only on exit status 0 or WrittenWithPartsLeftOut
    // with the destination written.
    virtual BOOL RunEditor(LPCSTR option, const CString& source, const CString& destination);

    // Why the last conversion failed, for the user (code page 932); empty
    // after a success.
    const CString& GetFailure() const { return m_failure; }
    // What the editor or the library told of the documents it wrote with
    // parts of the worksheet left out (a picture it could not find), one
    // message a line; empty when it told nothing.
    const CString& GetNotes() const { return m_notes; }
    void SetOwner(CWnd* owner) { m_owner = owner; }

    // How long one conversion may take; tests shorten it.
    static void SetTimeoutMs(int milliseconds) { s_timeoutMs = milliseconds; }
    static int GetTimeoutMs() { return s_timeoutMs; }
    // What runs while waiting; none: the window layer's event processing.
    static void SetPump(std::function<void()> pump) { s_pump = std::move(pump); }

protected:
    // The editor's exit status for a document it wrote with parts of the
    // worksheet left out (pictures it could not find, the name box of two
    // columns): the document is there and is the user's, so the conversion
    // counts as done. 0: the converter has none.
    virtual int WrittenWithPartsLeftOut() const { return 0; }
    // The clock file times are set from, read before a conversion starts.
    static timespec StartTime();
    // TRUE when destination is a regular file, not empty, written at or
    // after start; else the failure is recorded.
    BOOL CheckWritten(const CString& destination, const timespec& start);
    void Fail(const CString& text) { m_failure = text; }
    // The failure of an editor that ended with status: the messages it
    // told (told, one a line), else the status with what to try.
    static CString EditorFailed(int status, const CString& told);
    void ClearFailure() { m_failure.Empty(); }

    CString m_path;
    CString m_failure;
    CString m_notes;
    CWnd* m_owner = nullptr;

private:
    static inline int s_timeoutMs = 300000;
    static inline std::function<void()> s_pump;
};

// HTML through the converter library's "InitQvpCnv" and "QvpToHtm".
class QvpConverterImplHtml : public QvpConverterImpl {
public:
    using QvpConverterImpl::QvpConverterImpl;
    ~QvpConverterImplHtml() override { Terminate(); }

    BOOL Init() override;
    BOOL Terminate() override;
    BOOL Convert(const CString& source, const CString& destination) override;
    BOOL ConvertAndShow(const CString& source, const CString& destination) override;

private:
    using InitFunction = int (*)();
    using ConvertFunction = int (*)(const char*, const char*, int);
    using FailureFunction = const char* (*)();
    vako::CSharedLibrary m_module;
    InitFunction m_init = nullptr;
    ConvertFunction m_convert = nullptr;
    // "QvpCnvFailure", the library's own words on a failed conversion;
    // none in a library without it.
    FailureFunction m_failureText = nullptr;
    // "QvpCnvNotes", what the library left out of a page it wrote; none in
    // a library without it.
    FailureFunction m_notesText = nullptr;
};

// Word: the editor's "w" (shown) and "wq" (quiet) conversions.
class QvpConverterImplWord : public QvpConverterImpl {
public:
    using QvpConverterImpl::QvpConverterImpl;
    BOOL Init() override { return TRUE; }
    BOOL Terminate() override { return TRUE; }
    BOOL Convert(const CString& source, const CString& destination) override
    {
        return RunEditor("wq", source, destination);
    }
    BOOL ConvertAndShow(const CString& source, const CString& destination) override
    {
        return RunEditor("w", source, destination);
    }

protected:
    int WrittenWithPartsLeftOut() const override { return 11; }
};

// Ichitaro: the editor's "t" and "tq" conversions.
class QvpConverterImplTaro : public QvpConverterImpl {
public:
    using QvpConverterImpl::QvpConverterImpl;
    BOOL Init() override { return TRUE; }
    BOOL Terminate() override { return TRUE; }
    BOOL Convert(const CString& source, const CString& destination) override
    {
        return RunEditor("tq", source, destination);
    }
    BOOL ConvertAndShow(const CString& source, const CString& destination) override
    {
        return RunEditor("t", source, destination);
    }

protected:
    int WrittenWithPartsLeftOut() const override { return 21; }
};
