// Where the programs a conversion needs are: the editor program, which
// converts a print file into a word-processor document, in the editor's
// folder of the search library's settings, and the HTML converter library
// in the library's installation folder. A folder that is empty or not
// absolute names nothing: the path is then empty.
#pragma once

#include "platform/AnsiString.h"

class QvpConvertAssistForProduct {
public:
    virtual ~QvpConvertAssistForProduct() = default;
    // The editor program's full path: its folder and its name.
    virtual CString GetEditorExePath() const;
    // The HTML converter library's full path.
    virtual CString GetConverterPath() const;
    virtual CString GetEditorFolder() const = 0;
    virtual CString GetEditorExeName() const = 0;
    virtual CString GetInstallFolder() const = 0;
};

// The search library's assist: folders from its path manager.
class QvpConvertAssistForProductRuko : public QvpConvertAssistForProduct {
public:
    CString GetEditorFolder() const override;
    CString GetEditorExeName() const override { return "vako"; }
    CString GetInstallFolder() const override;
};
