#include "search/ProgramFolder.h"

#include "platform/CodePage.h"

#include <climits>
#include <unistd.h>

CString RunningProgramFolder()
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return CString();
    std::string file(path, static_cast<size_t>(length));
    return CString(Utf8ToAnsiPath(file.substr(0, file.rfind('/') + 1)));
}
