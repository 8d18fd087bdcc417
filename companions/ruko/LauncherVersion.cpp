// The version record of the launcher.
#include "platform/VersionInfo.h"

VAKO_VERSION_RECORD(g_rukoLauncherVersionRecord,
    "\\StringFileInfo\\041104B0\\ProductName=Ruko\n"
    "\\StringFileInfo\\041104B0\\ProductVersion=2, 10, 0, 0\n"
    "\\StringFileInfo\\041104B0\\OriginalFilename=ruko\n"
    "\\StringFileInfo\\041104B0\\FileDescription=Ruko launcher\n"
    "\\StringFileInfo\\041104B0\\FileVersion=2, 10, 0, 0\n"
    "\\StringFileInfo\\041104B0\\CompanyName=Korvane Belstraden\n"
    "\\StringFileInfo\\041104B0\\LegalCopyright=Copyright (C) Korvane Belstraden\n"
    "\\StringFileInfo\\041104B0\\InternalName=ruko\n"
    "\\VarFileInfo\\Translation=041104B0\n");
