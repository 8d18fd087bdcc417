#include "platform/ui/CDocTemplate.h"

#include "platform/ui/AfxIds.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/Resources.h"

#include <cstring>
#include <strings.h>

CDocTemplate::CDocTemplate(UINT resourceId, CRuntimeClass* documentClass, CRuntimeClass* frameClass,
                           CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(documentClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
}

CDocTemplate::~CDocTemplate() = default;

BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    std::string all = vako::ui::LoadResourceString(m_nIDResource).str();
    size_t start = 0;
    for (int i = 0; i < int(index); ++i) {
        start = all.find('\n', start);
        if (start == std::string::npos) {
            text.Empty();
            return FALSE;
        }
        ++start;
    }
    size_t end = all.find('\n', start);
    text = CString(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
    return !text.IsEmpty();
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR path, CDocument*& match)
{
    match = nullptr;
    CString ext;
    if (path && GetDocString(ext, filterExt)) {
        const char* dot = strrchr(path, '.');
        if (dot && strcasecmp(dot, ext) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (!m_pDocClass)
        return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    auto* document = dynamic_cast<CDocument*>(object);
    if (!document) {
        delete object;
        return nullptr;
    }
    document->m_pDocTemplate = this;
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document)
{
    if (!m_pFrameClass)
        return nullptr;
    CObject* object = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (!frame) {
        delete object;
        return nullptr;
    }
    CCreateContext context;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pCurrentDoc = document;
    context.m_pNewDocTemplate = this;
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW, nullptr, &context)) {
        // A frame whose creation failed has no window to destroy it.
        if (!frame->GetWidget())
            delete frame;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::SetDefaultTitle(CDocument* document)
{
    CString title;
    if (!GetDocString(title, docName) || title.IsEmpty())
        title = vako::ui::LoadResourceString(AFX_IDS_UNTITLED);
    document->SetTitle(title);
}

CSingleDocTemplate::~CSingleDocTemplate() { CloseDocument(); }

void CSingleDocTemplate::CloseDocument()
{
    if (m_pOnlyDoc) {
        m_pOnlyDoc->OnCloseDocument();
        delete m_pOnlyDoc;
        m_pOnlyDoc = nullptr;
    }
}

void CSingleDocTemplate::DropCreated(CFrameWnd* frame)
{
    frame->DestroyWindow();
    delete m_pOnlyDoc;
    m_pOnlyDoc = nullptr;
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR path, BOOL makeVisible)
{
    CDocument* document = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool created = false;
    CWinApp* app = AfxGetApp();
    if (document) {
        if (!document->SaveModified())
            return nullptr;
        frame = app ? dynamic_cast<CFrameWnd*>(app->m_pMainWnd) : nullptr;
    } else {
        document = CreateNewDocument();
        if (!document)
            return nullptr;
        created = true;
        m_pOnlyDoc = document;
    }
    if (!frame) {
        frame = CreateNewFrame(document);
        if (!frame) {
            if (created) {
                delete document;
                m_pOnlyDoc = nullptr;
            }
            return nullptr;
        }
    }
    if (!path) {
        SetDefaultTitle(document);
        if (!document->OnNewDocument()) {
            if (created)
                DropCreated(frame);
            return nullptr;
        }
    } else {
        BOOL wasModified = document->IsModified();
        document->SetModifiedFlag(FALSE);
        if (!document->OnOpenDocument(path)) {
            if (created) {
                DropCreated(frame);
            } else if (!document->IsModified()) {
                document->SetModifiedFlag(wasModified);
            } else {
                // The open spoilt the document: a new untitled one takes its
                // place, shown at once, so the window never stays without
                // one.
                SetDefaultTitle(document);
                if (document->OnNewDocument())
                    frame->InitialUpdateFrame(document, makeVisible);
            }
            return nullptr;
        }
        document->SetPathName(path);
    }
    if (created && app && !app->m_pMainWnd)
        app->m_pMainWnd = frame;
    frame->InitialUpdateFrame(document, makeVisible);
    return document;
}
