// What the node pool (NodePool.h) holds, for the benchmarks that report the
// memory a worksheet takes: the pool's blocks lie outside the general
// heap's figures.
#pragma once

#include <cstddef>

namespace node_pool {

// Bytes of the nodes handed out and not given back (each rounded up to the
// pool's grain); 0 when the pool passes every node to the general heap.
std::size_t BytesInUse();

} // namespace node_pool
