#include "elements/ElementVocabulary.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// Slots past the end marker take the default (0, "").
const ElementNameEntry ElementNameTable[kElementNameTableSize] = {
    {0, u""},
    {0x101, u"print"},
    {0x102, u"dmon"},
    {0x103, u"mon"},
    {0x104, u"smon"},
    {0x105, u"dai"},
    {0x106, u"kai"},
    {0x107, u"ran"},
    {0x108, u"setsu"},
    {0x109, u"cyukai"},
    {0x10a, u"sp"},
    {0x10b, u"img"},
    {0x10c, u"object"},
    {0x10d, u"dno"},
    {0x10e, u"no"},
    {0x10f, u"gai"},
    {0x110, u"kim"},
    {0x111, u"hai"},
    {0x112, u"SearchProgID"},
    {0x113, u"SearchInfo"},
    {0x114, u"MondaiID"},
    {0x401, u"xsl:stylesheet"},
    {0x402, u"xsl:template"},
    {0x403, u"xsl:apply-templates"},
    {0x404, u"xsl:value-of"},
    {0x405, u"xsl:copy-of"},
    {0xc01, u"fo:root"},
    {0xc02, u"fo:layout-master-set"},
    {0xc03, u"fo:simple-page-master"},
    {0xc05, u"fo:region-before"},
    {0xc04, u"fo:region-body"},
    {0xc06, u"fo:region-after"},
    {0xc07, u"fo:region-start"},
    {0xc08, u"fo:region-end"},
    {0xc09, u"fo:page-sequence-master"},
    {0xc0a, u"fo:single-page-master-reference"},
    {0xc0b, u"fo:repeatable-page-master-reference"},
    {0xc0c, u"fo:repeatable-page-master-alternatives"},
    {0xc0d, u"fo:declarations"},
    {0xc0e, u"fo:page-sequence"},
    {0xc0f, u"fo:title"},
    {0xc10, u"fo:static-content"},
    {0xc11, u"fo:flow"},
    {0xc21, u"fo:block-container"},
    {0xc22, u"fo:block"},
    {0xc23, u"fo:float"},
    {0xc31, u"fo:inline-container"},
    {0xc32, u"fo:inline"},
    {0xc35, u"fo:character"},
    {0xc36, u"fo:initial-property-set"},
    {0xc33, u"fo:instream-foreign-object"},
    {0xc34, u"fo:external-graphic"},
    {0xc40, u"fo:table-and-caption"},
    {0xc42, u"fo:table"},
    {0xc41, u"fo:table-caption"},
    {0xc44, u"fo:table-header"},
    {0xc45, u"fo:table-footer"},
    {0xc46, u"fo:table-body"},
    {0xc47, u"fo:table-row"},
    {0xc48, u"fo:table-cell"},
    {0xc50, u"fo:list-block"},
    {0xc51, u"fo:list-item"},
    {0xc52, u"fo:list-item-label"},
    {0xc53, u"fo:list-item-body"},
    {0x201, u"math"},
    {0x203, u"mi"},
    {0x204, u"mn"},
    {0x205, u"mo"},
    {0x206, u"ms"},
    {0x207, u"mtext"},
    {0x208, u"mspace"},
    {0x209, u"mgryph"},
    {0x211, u"mrow"},
    {0x212, u"mfrac"},
    {0x213, u"msqrt"},
    {0x214, u"mroot"},
    {0x215, u"mstyle"},
    {0x216, u"merror"},
    {0x217, u"mpadded"},
    {0x218, u"mphantom"},
    {0x219, u"mfenced"},
    {0x21a, u"menclose"},
    {0x221, u"msub"},
    {0x222, u"msup"},
    {0x223, u"msubsup"},
    {0x224, u"munder"},
    {0x225, u"mover"},
    {0x226, u"munderover"},
    {0x227, u"mmultiscripts"},
    {0x228, u"mprescripts"},
    {0x229, u"none"},
    {0x231, u"mtable"},
    {0x232, u"mtr"},
    {0x233, u"mtd"},
    {0x234, u"mlabeledtr"},
    {ElementKind::EndMarker, u""},
};

const PartTypeEntry PartTypeTable[kPartTypeTableSize] = {
    {PART_TYPE_RUBY, u"ruby"},
    {PART_TYPE_CYUKAI, u"cyukai"},
    {PART_TYPE_GAI, u"gai"},
    {PART_TYPE_KIM, u"kim"},
    {PART_TYPE_KAN_A, u"kanA"},
    {PART_TYPE_KAN_B, u"kanB"},
    {PART_TYPE_KUN, u"kun"},
    {PART_TYPE_KAIPAGE, u"kaipage"},
    {PART_TYPE_KASEN, u"kasen"},
    {PART_TYPE_NOT_FOUND, u""},
};

namespace {

// The table's names up to the end marker, each to the kind of its first
// slot, in UTF-16 and in UTF-8 (the names are ASCII): an element of the
// print file is made by its name tens of thousands of times per open.
template <class Name>
class ElementKindsByName {
public:
    ElementKindsByName()
    {
        for (const ElementNameEntry& entry : ElementNameTable) {
            if (entry.kind == ElementKind::EndMarker)
                break;
            const std::u16string_view name(entry.name);
            m_kinds.try_emplace(Name(name.begin(), name.end()), entry.kind);
        }
    }

    DWORD Find(typename Name::const_pointer name, size_t length) const
    {
        const auto found = m_kinds.find(std::basic_string_view(name, length));
        return found == m_kinds.end() ? 0 : found->second;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::basic_string_view<typename Name::value_type> name) const
        {
            return std::hash<std::basic_string_view<typename Name::value_type>>{}(name);
        }
    };
    std::unordered_map<Name, DWORD, Hash, std::equal_to<>> m_kinds;
};

} // namespace

DWORD ElementNameToKind(const WCHAR* name)
{
    static const ElementKindsByName<std::u16string> kinds;
    const std::u16string_view wanted(name ? name : u"");
    return kinds.Find(wanted.data(), wanted.size());
}

DWORD ElementNameToKindUtf8(std::string_view name)
{
    static const ElementKindsByName<std::string> kinds;
    return kinds.Find(name.data(), name.size());
}

CStringW ElementKindToName(DWORD kind)
{
    for (const ElementNameEntry& entry : ElementNameTable) {
        if (entry.kind == kind)
            return CStringW(entry.name);
    }
    return CStringW();
}

LONG PartTypeFromId(const WCHAR* id)
{
    const std::u16string_view text(id ? id : u"");
    for (const PartTypeEntry& entry : PartTypeTable) {
        if (text.find(entry.name) != std::u16string_view::npos)
            return entry.code;
    }
    return PART_TYPE_NOT_FOUND;
}
