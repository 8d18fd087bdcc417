// Resource numbers of the preview window and the preview dialog.
#pragma once

#include "platform/WinTypes.h"

constexpr UINT IDD_PREVIEW = 2002;
constexpr UINT IDC_PREVIEW_CONTENT = 3004;
constexpr UINT IDC_PREVIEW_FRAME = 3005;
// The viewer's control id, in the dialog and in the pages that embed one.
constexpr UINT IDC_PREVIEW_VIEWER = 252;
constexpr UINT IDI_PREVIEW = 201;
// The no-preview pictures: 300 x 50, and 50 x 300 for vertical writing.
constexpr UINT IDB_PREVIEW_PLACEHOLDER = 20106;
constexpr UINT IDB_PREVIEW_PLACEHOLDER_TALL = 20107;

// Registers the preview's dialog and pictures in the active resource
// module.
void RegisterPreviewResources();
