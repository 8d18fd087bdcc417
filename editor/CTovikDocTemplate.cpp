#include "editor/CTovikDocTemplate.h"

#include <cstring>
#include <strings.h>

CDocTemplate::Confidence CTovikDocTemplate::MatchDocType(LPCSTR path, CDocument*& match)
{
    match = nullptr;
    CString extension;
    if (path && GetDocString(extension, filterExt) && !extension.IsEmpty()) {
        const char* dot = std::strrchr(path, '.');
        if (dot && strcasecmp(dot, extension) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}
