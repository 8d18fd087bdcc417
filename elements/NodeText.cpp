#include "elements/NodeText.h"

#include <cstring>
#include <new>

static_assert(sizeof(NodeText) == 8, "one word per node");

const NodeText::Block* NodeText::HeapBlock() const
{
    const Block* block;
    std::memcpy(&block, m_units, sizeof block);
    return block;
}

void NodeText::SetHeapBlock(Block* block)
{
    std::memcpy(m_units, &block, sizeof block);
}

void NodeText::Release()
{
    if (!IsInline())
        ::operator delete(const_cast<Block*>(HeapBlock()));
}

void NodeText::Assign(std::u16string_view text)
{
    if (text.size() <= kInlineUnits) {
        char16_t units[kInlineUnits + 2] = {static_cast<char16_t>(text.size() << 1 | 1)};
        if (!text.empty())
            std::memcpy(units + 1, text.data(), text.size() * sizeof(char16_t));
        Release();
        std::memcpy(m_units, units, sizeof units);
        return;
    }
    const std::size_t length = text.size();
    if (length > UINT32_MAX - 1)
        throw std::bad_alloc();
    auto* block = static_cast<Block*>(::operator new(sizeof(Block) + (length + 1) * sizeof(char16_t)));
    block->length = static_cast<std::uint32_t>(length);
    std::memcpy(block->Units(), text.data(), length * sizeof(char16_t));
    block->Units()[length] = 0;
    Release();
    SetHeapBlock(block);
}
