// The folder of the running program's file, ending in "/"; empty when the
// program's file name cannot be read.
#pragma once

#include "platform/AnsiString.h"

CString RunningProgramFolder();
