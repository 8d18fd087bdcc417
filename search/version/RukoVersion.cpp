// The version record of the search library.
#include "platform/VersionInfo.h"

VAKO_VERSION_RECORD(g_rukoVersionRecord,
    "\\StringFileInfo\\041104B0\\ProductName=Ruko\n"
    "\\StringFileInfo\\041104B0\\ProductVersion=2, 10, 0, 0\n"
    "\\StringFileInfo\\041104B0\\OriginalFilename=libRuko.so\n"
    "\\StringFileInfo\\041104B0\\FileDescription=Ruko question search\n"
    "\\StringFileInfo\\041104B0\\FileVersion=2, 10, 0, 0\n"
    "\\StringFileInfo\\041104B0\\CompanyName=Korvane Belstraden\n"
    "\\StringFileInfo\\041104B0\\LegalCopyright=Copyright (C) Korvane Belstraden\n"
    "\\StringFileInfo\\041104B0\\InternalName=Ruko\n"
    "\\VarFileInfo\\Translation=041104B0\n");
