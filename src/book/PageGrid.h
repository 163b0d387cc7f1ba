#pragma once
// The page's 3x3 grid N(i, j) drawn as one triangle strip of 16 slots: i counts from the spine (0)
// to the outer edge (2), j from the bottom edge (0) to the top (2). Some nodes fill several slots
// (the repeats join the two bands with degenerate triangles); every slot of a node holds the same
// values.

#include <array>
#include <cstddef>

#include "book/BookTypes.h"

inline constexpr int kPageGridSlots = 16;
using PageGridVertexes = std::array<Vertex3D, kPageGridSlots>;
using PageGridTextures = std::array<TexCoord, kPageGridSlots>;

// The node held by each slot.
struct GridNode {
    int i, j;
};
inline constexpr std::array<GridNode, kPageGridSlots> kPageGridSlotNodes = {{
    {0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {1, 2}, {1, 0},
    {1, 0}, {2, 0}, {1, 0}, {2, 1}, {1, 1}, {2, 1}, {1, 2}, {2, 2},
}};

// N(i, j), read from its canonical slot.
Vertex3D gridElement(const PageGridVertexes& vertexes, int i, int j);
// Writes N(i, j) into every slot of the node.
void setGridElement(PageGridVertexes& vertexes, int i, int j, const Vertex3D& vertex);
void setGridTexture(PageGridTextures& textures, int i, int j, const TexCoord& coordinate);
