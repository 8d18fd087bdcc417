// NodeText: the text a tree node holds, in 8 bytes. A worksheet makes one
// character node per character, each holding one UTF-16 code unit, so a
// text of up to two units (a surrogate pair) is held in the object itself; a
// longer one (the runs of the element tree, labels) in one block on the heap
// with its length. Either way a 0 unit follows the text.
//
// The word is either the block's address, whose lowest bit is 0 (a block is
// aligned), or, with that bit 1, the inline form: the first unit holds the
// length and the marker bit, the next two the text, the last stays 0.
#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

class NodeText {
public:
    NodeText() = default;
    ~NodeText() { Release(); }
    NodeText(const NodeText&) = delete;
    NodeText& operator=(const NodeText&) = delete;

    // Valid until the text changes or goes; a 0 unit follows it.
    std::u16string_view View() const
    {
        if (IsInline())
            return {m_units + 1, static_cast<std::size_t>(m_units[0] >> 1)};
        const Block* block = HeapBlock();
        return block ? std::u16string_view(block->Units(), block->length) : std::u16string_view();
    }
    bool empty() const { return View().empty(); }

    // text may view this object's own text. Throws std::bad_alloc, the text
    // unchanged, when a block cannot be had.
    void Assign(std::u16string_view text);

private:
    static_assert(std::endian::native == std::endian::little, "the marker bit is the lowest bit of the first unit");
    static constexpr std::size_t kInlineUnits = 2;

    // Followed by its length units and a 0.
    struct Block {
        std::uint32_t length;
        char16_t* Units() { return reinterpret_cast<char16_t*>(this + 1); }
        const char16_t* Units() const { return reinterpret_cast<const char16_t*>(this + 1); }
    };

    bool IsInline() const { return (m_units[0] & 1) != 0; }
    const Block* HeapBlock() const;
    void Release();
    void SetHeapBlock(Block* block);

    // All zero: the empty text, no block.
    char16_t m_units[kInlineUnits + 2] = {};
};
