// The HTML converter library: a print file becomes an HTML page (with its
// pictures in a folder beside it) through the editor's own HTML export.
// The print file is never deleted, whatever the caller's flag says: the
// caller owns it and deletes it with its other temporary files.
#include "model/CDrawingResources.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "printfile/CHtmlExporter.h"

#include <string>
#include <vector>

#define QVPCNV_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The export's own message of the last conversion that failed: the library
// has no window of its own to show it in, the caller's has.
std::string& LastFailure()
{
    static std::string text;
    return text;
}

// What the last conversion left out of the page it wrote, told as the
// failure is, for the caller to show with its end.
std::string& LastNotes()
{
    static std::string text;
    return text;
}

std::string Lines(const std::vector<CString>& texts)
{
    std::string lines;
    for (const CString& text : texts)
        lines += (lines.empty() ? "" : "\n") + text.str();
    return lines;
}

} // namespace

// Prepares the drawing the export needs (formulas and objects become
// pictures; pictures are read for their size); nonzero when ready. Safe
// to call before every conversion.
QVPCNV_EXPORT int InitQvpCnv()
{
    static const bool ready = [] {
        vako::qt::InstallScreenDC();
        vako::qt::InstallPictureCodec();
        InitDrawingResources();
        return true;
    }();
    return ready ? 1 : 0;
}

// Converts the print file at source into the page at destination (both in
// the program's code page); nonzero on success. The page takes the
// destination's place only when complete.
QVPCNV_EXPORT int QvpToHtm(const char* source, const char* destination, int /*deleteSource*/)
{
    LastFailure().clear();
    LastNotes().clear();
    if (!source || !destination || !*source || !*destination)
        return 0;
    try {
        InitQvpCnv();
        CHtmlExporter exporter;
        if (exporter.Load(source) && exporter.Export(destination, 0)) {
            LastNotes() = Lines(exporter.GetPartsLeftOut());
            return 1;
        }
        LastFailure() = exporter.GetFailure().str();
        return 0;
    } catch (...) {
        return 0;
    }
}

// Why the last conversion failed, as the export told it (the program's code
// page): what could not be written, where and why, and what to try; empty
// after a success or when the export told nothing.
QVPCNV_EXPORT const char* QvpCnvFailure()
{
    return LastFailure().c_str();
}

// What the last conversion that wrote its page left out of it (a picture
// whose file is missing or could not be read, an object that could not be
// read), one message a line in the program's code page; empty when the
// page is whole or the conversion failed.
QVPCNV_EXPORT const char* QvpCnvNotes()
{
    return LastNotes().c_str();
}
