// The HTML converter library: a print file becomes an HTML page (with its
// pictures in a folder beside it) through the editor's own HTML export.
// The print file is never deleted, whatever the caller's flag says: the
// caller owns it and deletes it with its other temporary files.
#include "model/CDrawingResources.h"
#include "platform/qt/QtDevices.h"
#include "platform/qt/QtPictureCodec.h"
#include "printfile/CHtmlExporter.h"

#define QVPCNV_EXPORT extern "C" __attribute__((visibility("default")))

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
    if (!source || !destination || !*source || !*destination)
        return 0;
    try {
        InitQvpCnv();
        CHtmlExporter exporter;
        if (!exporter.Load(source))
            return 0;
        return exporter.Export(destination, 0) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
