// The search library's entry points. Each runs one whole search on the
// caller's thread: two null blocks start a fresh search, blocks of the
// entry point's version a re-search.
#include "platform/qt/GuiApplication.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/AfxIds.h"
#include "platform/ui/QtMessageBox.h"
#include "search/DiscDialogs.h"
#include "search/wizard/RukoSMain.h"

namespace {

// What a call needs of the window layer in whatever program loaded the
// library: the toolkit's application, the screen, message boxes and the
// data-disc dialogs as windows.
int RunFromCaller(const void* input, SEARCH_PROC_OUTPUT* output, int mode)
{
    vako::qt::EnsureWidgetApplication();
    vako::qt::InstallScreenDC();
    vako::qt::InstallPictureCodec();
    vako::ui::RegisterFrameworkStrings();
    vako::ui::InstallToolkitMessageBox();
    InstallDiscDialogWindows();
    return RunSearchProc(input, output, mode);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int SearchProcA(const void* input, void* output)
{
    return RunFromCaller(input, static_cast<SEARCH_PROC_OUTPUT*>(output), 1);
}

__attribute__((visibility("default"))) int SearchProcA2(const void* input, void* output)
{
    return RunFromCaller(input, static_cast<SEARCH_PROC_OUTPUT*>(output), 2);
}

__attribute__((visibility("default"))) int SearchProcA20(const void* input, void* output)
{
    return RunFromCaller(input, static_cast<SEARCH_PROC_OUTPUT*>(output), 3);
}

} // extern "C"
