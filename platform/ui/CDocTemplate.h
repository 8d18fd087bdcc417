// Document templates: which document, frame and view classes go together,
// with the resource id of their menu, title and file filter. The single
// document template keeps one document and one frame, reusing them for
// every new or opened document.
#pragma once

#include "platform/AnsiString.h"
#include "platform/ui/CCmdTarget.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
public:
    enum Confidence {
        noAttempt,
        maybeAttemptForeign,
        maybeAttemptNative,
        yesAttemptForeign,
        yesAttemptNative,
        yesAlreadyOpen
    };
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    CDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass, CRuntimeClass* viewClass);
    ~CDocTemplate() override;

    UINT GetResourceId() const { return m_nIDResource; }
    // A part of the template's string (resource resourceId, parts split at
    // line breaks); FALSE when it is empty.
    virtual BOOL GetDocString(CString& text, DocStringIndex index) const;
    virtual Confidence MatchDocType(LPCSTR path, CDocument*& match);
    virtual CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) = 0;
    virtual CDocument* GetOnlyDocument() const = 0;
    void SetContainerInfo(UINT resourceId) {}

    CDocument* CreateNewDocument();
    CFrameWnd* CreateNewFrame(CDocument* document);
    void SetDefaultTitle(CDocument* document);

protected:
    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
};

class CSingleDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;
    ~CSingleDocTemplate() override;

    CDocument* OpenDocumentFile(LPCSTR path, BOOL makeVisible = TRUE) override;
    CDocument* GetOnlyDocument() const override { return m_pOnlyDoc; }
    // Deletes the document (the frame is gone).
    void CloseDocument();

private:
    // Undoes a first open that failed: the new frame and document go.
    void DropCreated(CFrameWnd* frame);
    CDocument* m_pOnlyDoc = nullptr;
};
