// The messages of reading and writing print files, shown through the one
// message-box interface of the window layer.
#pragma once

#include "platform/AnsiString.h"
#include "platform/Exceptions.h"
#include "platform/WinTypes.h"

struct IXMLDOMParseError;

// The application title, the caption of the boxes shown with MessageBox.
extern const char* const kApplicationTitle;

// "<prefix> Error: Code=0x%x Source=Line:%ld; Char:%ld Error Description=%s"
// filled from a parse-error record, its cause in Japanese, as the parse and
// transform failures of the print file show it (AfxMessageBox, OK).
CString FormatXmlErrorMessage(const char* format, const IXMLDOMParseError& error);
void ShowXmlErrorMessage(const char* format, const IXMLDOMParseError& error);

// The system's text for a file error on the file at path, in a box with the
// application title as caption.
CString FileErrorMessageText(const CFileException& error, const CString& path);
void ShowFileErrorMessage(const CFileException& error, const CString& path);

// The line that names a picture of a print file that is left out: its file
// is not there (or its name is not one a side file may have), or the file
// holds no picture that can be read. name: the picture's name in the file.
CString MissingPictureMessageText(const CString& name, bool unreadable);
