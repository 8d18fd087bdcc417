// Small system services of the support library: the version check made at
// start-up (its record stays available to the whole program), the text of a
// system error code, and two tests of a file pattern.
#pragma once

#include "platform/AnsiString.h"
#include "platform/SystemInfo.h"
#include "platform/WinTypes.h"

// Fills the kept version record and returns 1 when the program may run on
// this system, 0 otherwise (also when the version cannot be read).
int CheckWindowsVersion();
// The record filled by the last CheckWindowsVersion (zero before it).
const OSVERSIONINFOA& GetWindowsVersionInfo();
// The decision itself: the 9x family runs, NT up to major version 5 runs,
// anything else does not.
int IsSupportedWindowsVersion(DWORD platformId, DWORD majorVersion);

// Puts the system's text for an error code into text; empty when the system
// has none.
void FormatSystemMessage(DWORD errorCode, CString& text);

// 1 when the pattern (8-bit, wildcards allowed) matches at least one
// directory, else 0.
int PatternMatchesDirectory(const char* pattern);
// 1 when the pattern matches at least one entry that is not a directory,
// else 0.
int PatternMatchesFile(const char* pattern);
