// The preview library's one entry: the picture of a print file as a packed
// device-independent bitmap that the caller owns and frees with free().
#include "PreviewPicture.h"

extern "C" __attribute__((visibility("default"))) void* MakePreviewBitmap(const char* path)
{
    try {
        tovikpv::PreviewPicture picture;
        if (!path || !tovikpv::MakePreviewPicture(path, picture))
            return nullptr;
        return tovikpv::PackPicture(picture);
    } catch (...) {
        return nullptr;
    }
}
