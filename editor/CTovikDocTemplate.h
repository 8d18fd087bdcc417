// CTovikDocTemplate: the single-document template of the editor. It opens
// every file: one with the template's filter extension with the native
// confidence, any other with the foreign one, and never reports a file as
// already open, so choosing the open file again reloads it.
#pragma once

#include "platform/ui/CDocTemplate.h"

class CTovikDocTemplate : public CSingleDocTemplate {
public:
    using CSingleDocTemplate::CSingleDocTemplate;
    Confidence MatchDocType(LPCSTR path, CDocument*& match) override;
};
