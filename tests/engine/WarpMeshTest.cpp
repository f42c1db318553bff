/*
 * Covers a grid of vertices that spreads a texture over movable nodes and draws one quad per cell.
 * Nodes lie row by row in a single array, so column c of row r is found at r * columns + c.
 * SetTextureRect lays out positions and texture coordinates, SetDisplacement moves single nodes,
 * and Render sends the cells to the recording engine. Where a texture is used, the tests set it
 * before the rectangle, since its size divides the coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/RecordingEngine.h"
#include "engine/WarpMesh.h"

namespace {

// Adds nothing of its own; it gives these tests a suite name while the engine member comes from
// the base fixture.
class WarpMeshTest : public RecordingEngineTest {};

}  // namespace

TEST_F(WarpMeshTest, StartsWithWhiteNodesAtMidDepth) {
  engWarpMesh mesh(4, 3);
  EXPECT_EQ(RecordingEngine::Users(), 1);
  ASSERT_EQ(mesh.nodes.size(), 12u);
  EXPECT_EQ(mesh.columns, 4);
  EXPECT_EQ(mesh.rows, 3);
  EXPECT_EQ(mesh.quad.blend, BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE);
  EXPECT_FALSE(mesh.quad.tex);
  for (const engVtx& v : mesh.nodes) {
    EXPECT_EQ(v.colour, 0xFFFFFFFFu);
    EXPECT_EQ(v.z, 0.5f);
    // Positions and texture coordinates stay zero until SetTextureRect lays out the grid.
    EXPECT_EQ(v.x, 0.0f);
    EXPECT_EQ(v.tx, 0.0f);
  }
}

TEST_F(WarpMeshTest, TextureRectSpreadsOverTheGrid) {
  // Without a texture the rectangle's own size scales the coordinates.
  engWarpMesh mesh(32, 32);
  mesh.SetTextureRect(0, 0, 1024, 1024);
  // 32 nodes in a row enclose 31 cells. Dividing by 32 would leave the last node short of the far
  // edge and its texture coordinate below 1.
  const float cell = 1024.0f / 31.0f;
  EXPECT_FLOAT_EQ(mesh.cellWidth, cell);
  EXPECT_FLOAT_EQ(mesh.cellHeight, cell);
  const engVtx& first = mesh.nodes.front();
  const engVtx& last = mesh.nodes.back();
  EXPECT_EQ(first.tx, 0.0f);
  EXPECT_EQ(first.ty, 0.0f);
  EXPECT_FLOAT_EQ(last.tx, 1.0f);
  EXPECT_FLOAT_EQ(last.ty, 1.0f);
  EXPECT_FLOAT_EQ(last.x, 31 * cell);
  const engVtx& node = mesh.nodes[2 * 32 + 5];  // column 5, row 2
  EXPECT_FLOAT_EQ(node.x, 5 * cell);
  EXPECT_FLOAT_EQ(node.y, 2 * cell);
}

TEST_F(WarpMeshTest, TextureCoordinatesUseTheDeviceTextureSize) {
  engWarpMesh mesh(3, 2);
  mesh.SetTexture(engine->AddTexture(1, {512, 256, 300, 200}));
  // Coordinates are divided by 512 and 256, the first pair of sizes given for the texture, not by
  // 300 and 200. Three columns split the width of 128 into cells of 64, so the middle node reads
  // (64 + 64) / 512.
  mesh.SetTextureRect(64, 32, 128, 64);
  const struct {
    int column, row;
    float x, y, tx, ty;
  } cases[] = {
      {0, 0, 0, 0, 64 / 512.0f, 32 / 256.0f},
      {1, 0, 64, 0, 128 / 512.0f, 32 / 256.0f},
      {2, 1, 128, 64, 192 / 512.0f, 96 / 256.0f},
  };
  for (const auto& c : cases) {
    const engVtx& v = mesh.nodes[c.row * 3 + c.column];
    EXPECT_FLOAT_EQ(v.x, c.x) << c.column << "," << c.row;
    EXPECT_FLOAT_EQ(v.y, c.y) << c.column << "," << c.row;
    EXPECT_FLOAT_EQ(v.tx, c.tx) << c.column << "," << c.row;
    EXPECT_FLOAT_EQ(v.ty, c.ty) << c.column << "," << c.row;
  }
}

TEST_F(WarpMeshTest, DisplacementPerReference) {
  engWarpMesh mesh(5, 3);
  mesh.SetTextureRect(0, 0, 400, 100);  // cells 100 x 50, centre (200, 50)
  // This node rests at (200, 50), so the displacement moves it to (203, 54). That resting place is
  // also the centre of the mesh, which is why the node and centre references read back the same
  // (3, 4) below, while the top left reference gives the whole position.
  mesh.SetDisplacement(2, 1, 3, 4, MESH_REF_NODE);
  EXPECT_FLOAT_EQ(mesh.nodes[1 * 5 + 2].x, 203.0f);
  EXPECT_FLOAT_EQ(mesh.nodes[1 * 5 + 2].y, 54.0f);

  const struct {
    int reference;
    float dx, dy;
  } readBack[] = {{MESH_REF_NODE, 3, 4}, {MESH_REF_TOPLEFT, 203, 54}, {MESH_REF_CENTER, 3, 4}};
  for (const auto& r : readBack) {
    float dx = -1, dy = -1;
    mesh.GetDisplacement(2, 1, &dx, &dy, r.reference);
    EXPECT_FLOAT_EQ(dx, r.dx) << "reference " << r.reference;
    EXPECT_FLOAT_EQ(dy, r.dy) << "reference " << r.reference;
  }

  // Measured from the centre, the node goes to (200 - 10, 50 + 5). Its own resting place is (400,
  // 0), so reading it back against the node gives 190 - 400 = -210 and 55.
  mesh.SetDisplacement(4, 0, -10, 5, MESH_REF_CENTER);
  EXPECT_FLOAT_EQ(mesh.nodes[4].x, 190.0f);
  EXPECT_FLOAT_EQ(mesh.nodes[4].y, 55.0f);
  float dx = 0, dy = 0;
  mesh.GetDisplacement(4, 0, &dx, &dy, MESH_REF_NODE);
  EXPECT_FLOAT_EQ(dx, -210.0f);
  EXPECT_FLOAT_EQ(dy, 55.0f);
  mesh.SetDisplacement(0, 2, 7, 8, MESH_REF_TOPLEFT);
  // Column 0 of row 2 is node 2 * 5 + 0 = 10, and with the top left reference the displacement
  // becomes the position itself.
  EXPECT_FLOAT_EQ(mesh.nodes[10].x, 7.0f);
  EXPECT_FLOAT_EQ(mesh.nodes[10].y, 8.0f);
}

TEST_F(WarpMeshTest, ClearRestoresTheGridButKeepsTextureCoordinates) {
  engWarpMesh mesh(3, 3);
  mesh.SetTextureRect(0, 0, 20, 20);
  const std::vector<engVtx> before = mesh.nodes;
  mesh.SetDisplacement(1, 1, 4, -4, MESH_REF_NODE);
  mesh.SetColor(2, 2, 0x80112233);
  mesh.SetZ(0, 1, 0.1f);
  // Cells are 10 x 10, so the middle node stands at (14, 6) and has to return to (10, 10). Colour
  // and depth are not restored but set to the two arguments on all nodes.
  mesh.Clear(0xFF000000, 0.25f);
  for (size_t k = 0; k < before.size(); ++k) {
    EXPECT_EQ(mesh.nodes[k].x, before[k].x) << k;
    EXPECT_EQ(mesh.nodes[k].y, before[k].y) << k;
    EXPECT_EQ(mesh.nodes[k].tx, before[k].tx) << k;
    EXPECT_EQ(mesh.nodes[k].ty, before[k].ty) << k;
    EXPECT_EQ(mesh.nodes[k].colour, 0xFF000000u) << k;
    EXPECT_EQ(mesh.nodes[k].z, 0.25f) << k;
  }
}

TEST_F(WarpMeshTest, NodesOutsideTheGridAreIgnoredAndReadAsZero) {
  engWarpMesh mesh(2, 2);
  mesh.SetTextureRect(0, 0, 10, 10);
  const std::vector<engVtx> before = mesh.nodes;
  // Each axis has to be checked by itself. Column 2 of row 0 would give index 2, which is within
  // the array of four but belongs to column 0 of row 1.
  const int outside[][2] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {100, 100}};
  for (const auto& o : outside) {
    mesh.SetZ(o[0], o[1], 0.9f);
    mesh.SetColor(o[0], o[1], 0x12345678);
    mesh.SetDisplacement(o[0], o[1], 5, 5, MESH_REF_TOPLEFT);
    EXPECT_EQ(mesh.GetZ(o[0], o[1]), 0.0f);
    EXPECT_EQ(mesh.GetColor(o[0], o[1]), 0u);
    // The preset -1 values show that the outputs are written with zero, not just left alone.
    float dx = -1, dy = -1;
    mesh.GetDisplacement(o[0], o[1], &dx, &dy, MESH_REF_NODE);
    EXPECT_EQ(dx, 0.0f);
    EXPECT_EQ(dy, 0.0f);
  }
  for (size_t k = 0; k < before.size(); ++k) {
    EXPECT_EQ(mesh.nodes[k].x, before[k].x);
    EXPECT_EQ(mesh.nodes[k].z, before[k].z);
    EXPECT_EQ(mesh.nodes[k].colour, before[k].colour);
  }
  mesh.SetColor(1, 1, 0x80FF0000);
  mesh.SetZ(1, 0, 0.75f);
  EXPECT_EQ(mesh.GetColor(1, 1), 0x80FF0000u);
  EXPECT_EQ(mesh.GetZ(1, 0), 0.75f);
}

TEST_F(WarpMeshTest, RenderDrawsOneQuadPerCellRowByRow) {
  engWarpMesh mesh(3, 2);
  engTextureHandle texture = engine->AddTexture(2, {64, 64, 64, 64});
  mesh.SetTexture(texture);
  mesh.SetBlendMode(BLEND_COLORADD);
  mesh.SetTextureRect(0, 0, 64, 32);  // cells 32 x 32
  mesh.SetColor(1, 0, 0xFF00FF00);
  mesh.SetZ(1, 1, 0.2f);
  mesh.SetDisplacement(1, 1, 2, 3, MESH_REF_NODE);
  mesh.Render(100, 200);
  ASSERT_EQ(engine->quads.size(), 2u);
  // Corners run from top left to top right, bottom right and bottom left. The displaced node
  // stands at (32 + 2, 32 + 3) and is drawn at (134, 235) after the render offset. Both cells
  // share it: it is corner 2 of the left quad and corner 3 of the right one.
  const struct {
    float x[4], y[4];
  } expected[] = {
      {{100, 132, 134, 100}, {200, 200, 235, 232}},
      {{132, 164, 164, 134}, {200, 200, 232, 235}},
  };
  for (int q = 0; q < 2; ++q) {
    const engQuadPrim& quad = engine->quads[q];
    EXPECT_EQ(quad.tex, texture);
    EXPECT_EQ(quad.blend, BLEND_COLORADD);
    for (int k = 0; k < 4; ++k) {
      EXPECT_FLOAT_EQ(quad.v[k].x, expected[q].x[k]) << "quad " << q << " corner " << k;
      EXPECT_FLOAT_EQ(quad.v[k].y, expected[q].y[k]) << "quad " << q << " corner " << k;
    }
  }
  // Colour, depth and texture coordinates travel with their node.
  EXPECT_EQ(engine->quads[0].v[1].colour, 0xFF00FF00u);
  EXPECT_EQ(engine->quads[1].v[0].colour, 0xFF00FF00u);
  EXPECT_EQ(engine->quads[0].v[2].z, 0.2f);
  EXPECT_EQ(engine->quads[1].v[3].z, 0.2f);
  // The right cell's far corner lies 64 texels across and 32 down in a 64 x 64 texture.
  EXPECT_FLOAT_EQ(engine->quads[1].v[2].tx, 1.0f);
  EXPECT_FLOAT_EQ(engine->quads[1].v[2].ty, 0.5f);
}

TEST_F(WarpMeshTest, GridsWithoutCellsDrawNothingAndStayFinite) {
  // A single row or column has no cell, so a cell size taken as width / (columns - 1) would divide
  // by zero. A negative side must not reach the array size either.
  const int sizes[][2] = {{1, 5}, {5, 1}, {0, 0}, {-3, 4}};
  for (const auto& size : sizes) {
    engWarpMesh mesh(size[0], size[1]);
    mesh.SetTextureRect(0, 0, 100, 100);
    mesh.Clear();
    EXPECT_TRUE(std::isfinite(mesh.cellWidth)) << size[0] << " x " << size[1];
    EXPECT_TRUE(std::isfinite(mesh.cellHeight)) << size[0] << " x " << size[1];
    for (const engVtx& v : mesh.nodes) {
      EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.tx));
    }
    mesh.Render(0, 0);
    EXPECT_TRUE(engine->quads.empty()) << size[0] << " x " << size[1];
  }
}

TEST_F(WarpMeshTest, SizesBeyondTheLimitAreCut) {
  engWarpMesh mesh(100000, 20000);
  EXPECT_EQ(mesh.columns, kMaxWarpMeshSide);
  EXPECT_EQ(mesh.rows, kMaxWarpMeshSide);
  // Writing and reading the last node shows that the array really holds the sides reported after
  // the cut.
  mesh.SetColor(kMaxWarpMeshSide - 1, kMaxWarpMeshSide - 1, 0x12345678u);
  EXPECT_EQ(mesh.GetColor(kMaxWarpMeshSide - 1, kMaxWarpMeshSide - 1), 0x12345678u);
}
