// Helpers of the edit-node tests: a device context on the recording back
// end (exact, font-independent metrics), stand-ins for the paragraph and
// note containers, and the installed-font list for a test.
#pragma once

#include "model/CEditNode.h"
#include "model/CInstalledFontList.h"
#include "platform/CDC.h"
#include "platform/RecordingDCBackend.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// The recording back end that also keeps every text whose extent it was
// asked for: what the layout read from the fonts' glyphs (a font's height
// alone is read from the extent of an empty text).
class ExtentLoggingBackend : public RecordingDCBackend {
public:
    SIZE GetTextExtent(const LOGFONTA& font, std::u16string_view text) override
    {
        if (!text.empty())
            measured.emplace_back(text);
        return RecordingDCBackend::GetTextExtent(font, text);
    }
    std::vector<std::u16string> measured;
};

struct ExtentLoggingDC {
    ExtentLoggingDC()
    {
        auto owned = std::make_unique<ExtentLoggingBackend>();
        backend = owned.get();
        dc = std::make_unique<CDC>(std::move(owned), FALSE);
    }
    ExtentLoggingBackend* backend = nullptr;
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
