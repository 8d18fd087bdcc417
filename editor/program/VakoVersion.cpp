// The version record of the editor program.
#include "platform/VersionInfo.h"

VAKO_VERSION_RECORD(g_vakoVersionRecord,
    "\\StringFileInfo\\041104B0\\ProductName=Vako\n"
    "\\StringFileInfo\\041104B0\\ProductVersion=2, 10, 0, 0\n"
    "\\StringFileInfo\\041104B0\\OriginalFilename=vako\n"
    "\\StringFileInfo\\041104B0\\FileDescription=Vako worksheet editor\n"
    "\\StringFileInfo\\041104B0\\FileVersion=2, 10, 0, 0\n"
    "\\StringFileInfo\\041104B0\\CompanyName=Korvane Belstraden\n"
    "\\StringFileInfo\\041104B0\\LegalCopyright=Copyright (C) Korvane Belstraden\n"
    "\\StringFileInfo\\041104B0\\InternalName=vako\n"
    "\\VarFileInfo\\Translation=041104B0\n");
