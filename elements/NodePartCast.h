// The part of a node's object that a class of its bases makes (a property
// group beside the node), found by the cross cast once per class of object
// and thread: opening a worksheet asks it of tens of thousands of objects of
// a few classes, and each cross cast walks the class's bases. Null where the
// object's class has no such part, as dynamic_cast gives.
#pragma once

#include "elements/CQVXMLNode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace node_part_cast_detail {

// Where the part lies in objects of one class, from their node part (no
// class of the node family inherits virtually, so the distance is the
// class's own); kNone for a class without it.
struct Place {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
};
constexpr std::ptrdiff_t kNone = PTRDIFF_MAX;
constexpr size_t kPlaces = 8;

} // namespace node_part_cast_detail

// Part* for a node, const Part* for a const node.
template <class Part, class Node>
auto* NodePartCast(Node* node)
{
    static_assert(std::is_base_of_v<CQVXMLNode, std::remove_const_t<Node>>);
    constexpr bool kConst = std::is_const_v<Node>;
    using Base = std::conditional_t<kConst, const CQVXMLNode, CQVXMLNode>;
    using Byte = std::conditional_t<kConst, const char, char>;
    using Found = std::conditional_t<kConst, const Part, Part>;
    namespace detail = node_part_cast_detail;
    thread_local std::array<detail::Place, detail::kPlaces> places;
    thread_local size_t next = 0;
    if (!node)
        return static_cast<Found*>(nullptr);
    const std::type_info* type = &typeid(*node);
    Byte* const start = reinterpret_cast<Byte*>(static_cast<Base*>(node));
    for (const detail::Place& place : places) {
        if (place.type == type)
            return place.offset == detail::kNone ? nullptr : reinterpret_cast<Found*>(start + place.offset);
    }
    Found* part = dynamic_cast<Found*>(node);
    places[next] = {type, part ? reinterpret_cast<Byte*>(part) - start : detail::kNone};
    next = (next + 1) % detail::kPlaces;
    return part;
}
