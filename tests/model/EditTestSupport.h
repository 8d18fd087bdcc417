// Helpers of the edit-node tests: a device context on the recording back
// end (exact, font-independent metrics), stand-ins for the paragraph and
// note containers, and the installed-font list for a test.
#pragma once

#include "model/CEditNode.h"
#include "model/CInstalledFontList.h"
#include "platform/CDC.h"
#include "platform/RecordingDCBackend.h"

#include <memory>

namespace edit_test {

// A device context drawing into a recording back end that the test reads.
struct RecordingDC {
    explicit RecordingDC(BOOL printing = FALSE)
    {
        auto owned = std::make_unique<RecordingDCBackend>();
        backend = owned.get();
        dc = std::make_unique<CDC>(std::move(owned), printing);
    }
    RecordingDCBackend* backend = nullptr;
    std::unique_ptr<CDC> dc;
};

// A paragraph as far as the node base sees one: its kind and its question
// position.
class TestParagraph : public CEditNode {
public:
    TestParagraph(LONG mainNo, LONG subNo, LONG partKind)
        : CEditNode(kKindEditSentence), m_main(mainNo), m_sub(subNo), m_part(partKind)
    {
    }
    BOOL GetQuestionPosition(LONG& mainNo, LONG& subNo, LONG& partKind) const override
    {
        mainNo = m_main;
        subNo = m_sub;
        partKind = m_part;
        return TRUE;
    }

private:
    LONG m_main, m_sub, m_part;
};

// Fills the program's installed-font list from the recording back end's
// fonts for the test's lifetime.
struct InstalledFonts {
    explicit InstalledFonts(std::vector<EnumeratedFont> fonts = RecordingDCBackend::DefaultFonts())
    {
        CInstalledFontList::RemoveAll();
        RecordingDC device;
        device.backend->SetFonts(std::move(fonts));
        CInstalledFontList list;
        list.Fill(device.dc.get());
    }
    ~InstalledFonts() { CInstalledFontList::RemoveAll(); }
};

} // namespace edit_test
