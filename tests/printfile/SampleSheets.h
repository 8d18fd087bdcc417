// The bundled worksheets the model's tests edit as they are read: every
// sample and print-file fixture, each read into a tree of its own and laid
// out on the recording device.
#pragma once

#include "../model/LayoutSnapshot.h"

#include "model/CEditCaret.h"
#include "model/CEditMapper.h"
#include "model/CEditPrint.h"
#include "model/ProgramFlags.h"
#include "model/WorksheetPrinting.h"
#include "platform/CDC.h"
#include "platform/RecordingDCBackend.h"
#include "platform/qt/QtPictureCodec.h"
#include "platform/ui/MessageBox.h"
#include "printfile/PrintFileImport.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sample_sheets {

// The samples and the print-file fixtures but the broken ones, in order.
inline std::vector<std::string> SampleFiles()
{
    namespace fs = std::filesystem;
    const fs::path data = VAKO_TEST_DATA_DIR;
    const fs::path top = data.parent_path().parent_path().parent_path();
    std::vector<std::string> files;
    for (const fs::path& folder : {top / "samples" / "prints", data.parent_path() / "fixtures"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (entry.path().extension() == ".qvp" && name.rfind("broken-", 0) != 0)
                files.push_back(entry.path().string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// One worksheet read from a file, laid out on the recording device.
struct Sheet {
    explicit Sheet(const std::string& path)
    {
        vako::qt::InstallPictureCodec();
        vako::ui::CScriptedMessageBox boxes;
        loaded = LoadPrintFile(root.get(), path.c_str()) != 0;
        mapper.SetResolution(96, 96, 100);
        mapper.SetVertical(IsVerticalWriting());
    }
    void Layout() { LayoutWorksheet(*root, &dc, &mapper); }
    void DrawPage(LONG page) { DrawWorksheetPage(*root, &dc, &mapper, page); }

    std::vector<LONG> Snapshot() const
    {
        std::vector<LONG> values{root->GetPageCount(), root->m_nWidth, root->m_nHeight};
        layout_snapshot::Snapshot(*root, values);
        layout_snapshot::Snapshot(root->GetNameBoxLayer(), values);
        return values;
    }

    std::unique_ptr<CEditPrint> root = std::make_unique<CEditPrint>();
    CDC dc{std::make_unique<RecordingDCBackend>(), FALSE};
    CEditMapper mapper;
    CEditCaret caret;
    bool loaded = false;
};

} // namespace sample_sheets
