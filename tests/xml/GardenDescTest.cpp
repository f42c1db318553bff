// Garden fields and laboratory objects: their files and the placement rule.
#include <gtest/gtest.h>

#include "FakeVfs.h"
#include "xml/GardenDesc.h"
#include "xml/LaboratoryDesc.h"

namespace {

using GardenAndLaboratory = DataRootTest;

// Two fields numbered 0 and 1. The first rect is 200 by 200 with its corner away from the origin,
// the second 10 by 10 at the origin, so a mixed-up lookup would return a visibly different rect.
const char* const kGardenText =
    "<garden><fields size=\"2\">"
    "<field><n>0</n><rect><left>100</left><top>200</top><right>300</right><bottom>400</bottom>"
    "</rect></field>"
    "<field><n>1</n><rect><left>0</left><top>0</top><right>10</right><bottom>10</bottom>"
    "</rect></field>"
    "</fields></garden>";

TEST_F(GardenAndLaboratory, GardenFile) {
  FakeVfs::files[kGardenPath] = kGardenText;
  TGardenDesc garden;
  ASSERT_TRUE(LoadGardenDesc(&garden, kGardenPath, kFakeVfs));
  ASSERT_EQ(garden.fields.size(), 2u);
  // The lookup returns a pointer that is null for an unknown field, so it is checked before the
  // next line follows it. Number 2 lies past both fields in the file and must give null.
  ASSERT_NE(FindGardenField(garden, 1), nullptr);
  EXPECT_EQ(FindGardenField(garden, 1)->rect, (TRECT{0, 0, 10, 10}));
  EXPECT_EQ(FindGardenField(garden, 2), nullptr);

  // The root is compared exactly; a missing file leaves no fields.
  FakeVfs::files[kGardenPath] = std::string(kGardenText).replace(1, 6, "Garden");
  TGardenDesc other;
  EXPECT_FALSE(LoadGardenDesc(&other, kGardenPath, kFakeVfs));
  EXPECT_FALSE(LoadGardenDesc(&other, "Data/none.xml", kFakeVfs));
  EXPECT_TRUE(other.fields.empty());
}

TEST_F(GardenAndLaboratory, ArticleBoxMustLieInsideTheField) {
  // The rect is left 100, top 200, right 300, bottom 400, so the field is 200 wide and 200 high.
  TGardenField field{0, {100, 200, 300, 400}};
  struct Case {
    float x, y, w, h;
    bool inside;
  };
  // The box is given by its corner and size, and its far edges may equal the field's but not pass
  // them: 100 + 200 = 300 still fits, 251 + 50 = 301 does not, nor does 351 + 50 = 401. The
  // fractional rows show that nothing is rounded to whole pixels: 100.5 + 199.5 = 300 fits, 100.5
  // + 200 = 300.5 is out.
  const Case cases[] = {
      {150, 250, 50, 50, true},
      {100, 200, 200, 200, true},  // touching every edge from inside
      {99, 250, 50, 50, false},    // one pixel out on the left
      {150, 199, 50, 50, false},   // top
      {251, 250, 50, 50, false},   // right
      {150, 351, 50, 50, false},   // bottom
      {100.5f, 200, 199.5f, 200, true},
      {100.5f, 200, 200, 200, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GardenFieldHolds(field, c.x, c.y, c.w, c.h), c.inside)
        << c.x << "," << c.y << " " << c.w << "x" << c.h;
}

TEST_F(GardenAndLaboratory, LaboratoryFile) {
  // Unlike the garden, this file is accepted whatever its root is called. The lists
  // dependes_objects and const_particles carry no size attribute and must still read, and the
  // second object shows that empty elements count as given.
  WriteDisk(kLaboratoryPath,
            "<Anything><Resources>lab.res</Resources><Objects_Descs size=\"2\">"
            "<object><name>still</name><icon_spt>i</icon_spt><element_spt>e</element_spt>"
            "<position><x>5</x><y>6</y></position><particle>p</particle>"
            "<money>30</money><dependes_objects><action>pot</action></dependes_objects>"
            "<artefact>1</artefact><const_particles><particle>"
            "<particle_constantly>smoke</particle_constantly>"
            "<particle_constantly_pos><x>1</x><y>2</y></particle_constantly_pos>"
            "</particle></const_particles></object>"
            "<object><name>pot</name><icon_spt/><element_spt/><position><x>0</x><y>0</y>"
            "</position><particle/><particle_delta><x>7</x><y>8</y></particle_delta>"
            "<money>1</money></object>"
            "</Objects_Descs></Anything>");
  TLaboratoryDesc lab;
  ASSERT_TRUE(LoadLaboratoryDesc(&lab, kLaboratoryPath, kFakeVfs));
  EXPECT_EQ(lab.Resources, "lab.res");
  // Checked with ASSERT because the lines below index the list.
  ASSERT_EQ(lab.Objects_Descs.size(), 2u);
  const TLabDesc& still = lab.Objects_Descs[0];
  EXPECT_EQ(still.position, engVector(5, 6));
  EXPECT_EQ(still.particle_delta, engVector());  // misplaced before money: zero
  EXPECT_EQ(still.money, 30);
  EXPECT_EQ(still.dependes_objects, std::vector<std::string>{"pot"});
  EXPECT_TRUE(still.artefact);
  ASSERT_EQ(still.const_particles.size(), 1u);
  EXPECT_EQ(still.const_particles[0].particle_constantly, "smoke");
  EXPECT_EQ(still.const_particles[0].particle_constantly_pos, engVector(1, 2));
  // The file has no value for this pointer, and loading leaves it null.
  EXPECT_EQ(still.const_particles[0].particle_system, nullptr);
  const TLabDesc& pot = lab.Objects_Descs[1];
  // The same member as in the first object, this time given in its place between particle and
  // money, so it is read.
  EXPECT_EQ(pot.particle_delta, engVector(7, 8));
  EXPECT_EQ(pot.money, 1);
  EXPECT_FALSE(pot.artefact);
  EXPECT_TRUE(pot.dependes_objects.empty());

  // Defaults: every member zero, false or empty.
  EXPECT_EQ(TLabDesc{},
            (TLabDesc{"", "", nullptr, "", nullptr, {}, "", 0, false, false, {}, false, {}, {}}));
  // An absent file makes the load fail and leaves the list empty.
  TLaboratoryDesc none;
  EXPECT_FALSE(LoadLaboratoryDesc(&none, "Data/none.xml", kFakeVfs));
  EXPECT_TRUE(none.Objects_Descs.empty());
}

}  // namespace
