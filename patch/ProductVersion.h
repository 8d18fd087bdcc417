// The version of an installed file as the updater compares it: the
// "FileVersion" text of the file's version record, major + minor x 0.01.
#pragma once

#include "platform/AnsiString.h"

#include <string>

// The text, read through the record's first translation; empty when the
// file is no regular file (a folder, a FIFO, a device: nothing waits on
// it), or its record or the entry cannot be read. Path in UTF-8, any name
// the file system allows. openError, when given, gets why the file could
// not be opened (EINVAL: not a regular file), 0 when it was.
CString ReadFileVersionText(const std::string& path, int* openError = nullptr);

// major + minor x 0.01 of a text such as "2, 5, 0, 0" or "2.1.0.0": the
// parts are split at "." when the text has one, else at ",", and read like
// atoi. Throws PatchFailure 1 for a text with neither.
double ParseProductVersion(const CString& text);

// Both together: PatchFailure 1 when the file is not a regular file or has
// no version text.
double ReadProductVersion(const std::string& path);
