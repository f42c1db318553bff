// A texture rectangle drawn as a grid of quads whose nodes can be moved,
// coloured and given a depth one by one, so that an image can be distorted.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Primitives.h"
#include "engine/TextureHandle.h"

class Engine_Impl;

// Where SetDisplacement and GetDisplacement measure a node's offset from.
enum : int { MESH_REF_NODE = 0, MESH_REF_TOPLEFT = 1, MESH_REF_CENTER = 2 };

// Most nodes a mesh has each way, far above any effect's grid: larger sizes
// are cut to it, so no size from data can exhaust memory.
inline constexpr int kMaxWarpMeshSide = 256;

class engWarpMesh {
 public:
  // A grid needs at least 2 x 2 nodes to hold a cell; smaller grids have no
  // cell spacing and draw nothing (callers refuse them).
  engWarpMesh(int columns, int rows);
  ~engWarpMesh();
  engWarpMesh(const engWarpMesh&) = delete;
  engWarpMesh& operator=(const engWarpMesh&) = delete;

  void Render(float x, float y);
  // Every node back to its place on the regular grid; texture coordinates stay.
  void Clear(uint32_t colour = 0xFFFFFFFF, float z = 0.5f);

  // Texture coordinates are not recomputed: set the rectangle afterwards.
  void SetTexture(const engTextureHandle& texture);
  // Spreads the texel rectangle over the grid and places every node.
  void SetTextureRect(float x, float y, float w, float h);
  void SetBlendMode(int blend);

  void SetZ(int column, int row, float z);
  void SetColor(int column, int row, uint32_t colour);
  void SetDisplacement(int column, int row, float dx, float dy, int reference);
  // Nodes outside the grid read as 0.
  float GetZ(int column, int row) const;
  uint32_t GetColor(int column, int row) const;
  void GetDisplacement(int column, int row, float* dx, float* dy, int reference) const;

  std::vector<engVtx> nodes;  // row by row
  int rows = 0, columns = 0;
  float cellWidth = 0.0f, cellHeight = 0.0f;
  float texX = 0.0f, texY = 0.0f, texWidth = 0.0f, texHeight = 0.0f;
  engQuadPrim quad;  // carries the texture and the blend mode while drawing

 private:
  engVtx* Node(int column, int row);
  const engVtx* Node(int column, int row) const;
  // Offset of the reference point from the grid's top-left.
  void ReferenceOffset(int column, int row, int reference, float* ox, float* oy) const;

  Engine_Impl* m_Engine = nullptr;
};
