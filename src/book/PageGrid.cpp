/*
 * Reads and writes grid nodes in the strip's slot arrays: a read takes one slot, a write fills
 * each slot of the node, which keeps the repeats equal and makes any slot good to read.
 */
#include "book/PageGrid.h"

namespace {
// Both indices must lie in 0..2. Node (2, 1) sits in slots 11 and 13, and 13 is the one read.
int canonicalSlot(int i, int j) {
    if (i == 0) return 2 * j;
    if (i == 1) return 10 + 2 * j;
    static constexpr int outer[3] = {9, 13, 15};
    return outer[j];
}

template <class Array, class Value>
void setNode(Array& slots, int i, int j, const Value& value) {
    for (int s = 0; s < kPageGridSlots; ++s)
        if (kPageGridSlotNodes[size_t(s)].i == i && kPageGridSlotNodes[size_t(s)].j == j) slots[size_t(s)] = value;
}
}  // namespace

Vertex3D gridElement(const PageGridVertexes& vertexes, int i, int j) { return vertexes[size_t(canonicalSlot(i, j))]; }

void setGridElement(PageGridVertexes& vertexes, int i, int j, const Vertex3D& vertex) { setNode(vertexes, i, j, vertex); }

void setGridTexture(PageGridTextures& textures, int i, int j, const TexCoord& coordinate) {
    setNode(textures, i, j, coordinate);
}
