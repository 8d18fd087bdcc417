// Escape cancels the wizard's page setup and layout sheets wherever the
// keys stand on their first page (the page hands Escape to its sheet).
#include "SheetFixture.h"

#include "search/printgen/QvpFormatManager.h"
#include "search/printsetup/CPropSheetFieldConfig.h"
#include "search/printsetup/CPropSheetPageConfig.h"
#include "tests/support/EscapeCancels.h"

#include <memory>
#include <vector>

namespace {

class SheetEscape : public SheetTest {
protected:
    void TearDown() override { QvpFormatManager::Release(); }
};

TEST_F(SheetEscape, EscapeCancelsWhereverTheKeysStand)
{
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<CDialog>()>>> sheets = {
        {"page setup", [] { return std::unique_ptr<CDialog>(std::make_unique<CPropSheetPageConfig>(nullptr)); }},
        {"layout",
         [] {
             auto sheet = std::make_unique<CPropSheetFieldConfig>(nullptr);
             sheet->SetShowLayoutPage(TRUE);
             sheet->SetPattern(0);
             sheet->BuildPages();
             return std::unique_ptr<CDialog>(std::move(sheet));
         }},
    };
    for (const auto& [name, make] : sheets) {
        const std::vector<std::string> open = vako::tests::WhereEscapeLeavesItOpen(m_dialogs, make);
        EXPECT_TRUE(open.empty()) << name << ": Escape left it open on " << ::testing::PrintToString(open);
    }
}

} // namespace
