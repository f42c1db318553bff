/*
 * Keeps a grid of vertices and draws each cell as a textured quad, so moving one node bends the
 * cells around it. SetTextureRect works out the cell spacing, which Clear and the displacement
 * methods then rely on, and it has to follow SetTexture because it divides by the texture's size.
 * Access by column and row goes through Node, whose null result makes setters do nothing and
 * getters give zeros. The engine interface taken on construction is released on destruction.
 */
#include "engine/WarpMesh.h"

#include <algorithm>

#include "engine/Engine_Impl.h"

engWarpMesh::engWarpMesh(int columns_, int rows_)
    : rows(std::clamp(rows_, 0, kMaxWarpMeshSide)),
      columns(std::clamp(columns_, 0, kMaxWarpMeshSide)) {
  m_Engine = GetEngineInterface(ENGINE_VERSION);
  engVtx blank;
  blank.z = 0.5f;
  blank.colour = 0xFFFFFFFF;
  // The clamped members give the size, not the arguments, so there are at most 256 * 256 = 65536
  // nodes and a negative side gives an empty grid.
  nodes.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns), blank);
  quad.blend = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE;
}

engWarpMesh::~engWarpMesh() { m_Engine->Interface_Release(); }

engVtx* engWarpMesh::Node(int column, int row) {
  if (column < 0 || column >= columns || row < 0 || row >= rows) return nullptr;
  // With 5 columns, column 3 of row 2 is element 2 * 5 + 3 = 13.
  return &nodes[static_cast<size_t>(row) * columns + column];
}

const engVtx* engWarpMesh::Node(int column, int row) const {
  return const_cast<engWarpMesh*>(this)->Node(column, row);
}

void engWarpMesh::Render(float x, float y) {
  // There is one cell fewer than nodes each way, so 5 x 4 nodes draw 4 * 3 = 12 quads. These
  // bounds also keep all four corners inside the grid, so Node cannot return null below.
  for (int j = 0; j + 1 < rows; ++j) {
    for (int i = 0; i + 1 < columns; ++i) {
      // The corners go round the cell, not row by row, so that the quad does not cross itself.
      const engVtx* corners[4] = {Node(i, j), Node(i + 1, j), Node(i + 1, j + 1), Node(i, j + 1)};
      for (int k = 0; k < 4; ++k) {
        // The position is added to copies, so the nodes stay relative to the mesh and drawing can
        // be repeated anywhere.
        quad.v[k] = *corners[k];
        quad.v[k].x += x;
        quad.v[k].y += y;
      }
      m_Engine->Gfx_DrawQuad(&quad);
    }
  }
}

// Before SetTextureRect has been called the spacing is 0 and every node lands on the origin.
void engWarpMesh::Clear(uint32_t colour, float z) {
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      engVtx* node = Node(i, j);
      node->x = static_cast<float>(i) * cellWidth;
      node->y = static_cast<float>(j) * cellHeight;
      node->colour = colour;
      node->z = z;
    }
  }
}

void engWarpMesh::SetTexture(const engTextureHandle& texture) { quad.tex = texture; }

void engWarpMesh::SetTextureRect(float x, float y, float w, float h) {
  texX = x;
  texY = y;
  texWidth = w;
  texHeight = h;
  // Without a texture the rectangle's own size is the divisor, so the coordinates span exactly 1
  // each way.
  float tw = w, th = h;
  if (quad.tex) {
    tw = static_cast<float>(m_Engine->Texture_GetWidth(&quad.tex, false));
    th = static_cast<float>(m_Engine->Texture_GetHeight(&quad.tex, false));
  }
  // A grid without cells in a direction has no spacing to divide out.
  cellWidth = columns > 1 ? w / static_cast<float>(columns - 1) : 0.0f;
  cellHeight = rows > 1 ? h / static_cast<float>(rows - 1) : 0.0f;
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      engVtx* node = Node(i, j);
      node->x = static_cast<float>(i) * cellWidth;
      node->y = static_cast<float>(j) * cellHeight;
      // Texels become fractions of the texture: a rectangle at x 64, 128 wide, over 5 columns has
      // cells of 32, so on a texture 256 wide column 2 gets (64 + 64) / 256 = 0.5.
      node->tx = (x + node->x) / tw;
      node->ty = (y + node->y) / th;
    }
  }
}

void engWarpMesh::SetBlendMode(int blend) { quad.blend = blend; }

void engWarpMesh::SetZ(int column, int row, float z) {
  if (engVtx* node = Node(column, row)) node->z = z;
}

void engWarpMesh::SetColor(int column, int row, uint32_t colour) {
  if (engVtx* node = Node(column, row)) node->colour = colour;
}

float engWarpMesh::GetZ(int column, int row) const {
  const engVtx* node = Node(column, row);
  return node ? node->z : 0.0f;
}

uint32_t engWarpMesh::GetColor(int column, int row) const {
  const engVtx* node = Node(column, row);
  return node ? node->colour : 0;
}

// MESH_REF_TOPLEFT, like any unlisted value, leaves the offset at zero, so positions count from
// the grid's top left.
void engWarpMesh::ReferenceOffset(int column, int row, int reference, float* ox, float* oy) const {
  *ox = *oy = 0.0f;
  if (reference == MESH_REF_NODE) {
    *ox = static_cast<float>(column) * cellWidth;
    *oy = static_cast<float>(row) * cellHeight;
  } else if (reference == MESH_REF_CENTER) {
    *ox = cellWidth * static_cast<float>(columns - 1) / 2.0f;
    *oy = cellHeight * static_cast<float>(rows - 1) / 2.0f;
  }
}

void engWarpMesh::SetDisplacement(int column, int row, float dx, float dy, int reference) {
  engVtx* node = Node(column, row);
  if (!node) return;
  float ox, oy;
  ReferenceOffset(column, row, reference, &ox, &oy);
  // The position is replaced, not added to, so repeated calls do not build up. With MESH_REF_NODE
  // and cells 32 wide, column 2 with dx 5 goes to x = 69, and dx 0 puts it back at 64.
  node->x = dx + ox;
  node->y = dy + oy;
}

void engWarpMesh::GetDisplacement(int column, int row, float* dx, float* dy, int reference) const {
  const engVtx* node = Node(column, row);
  if (!node) {
    *dx = *dy = 0.0f;
    return;
  }
  float ox, oy;
  ReferenceOffset(column, row, reference, &ox, &oy);
  *dx = node->x - ox;
  *dy = node->y - oy;
}
