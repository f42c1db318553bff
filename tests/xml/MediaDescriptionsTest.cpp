// Media description files: every file kind with its file name and root,
// every member of the media records, and the restart cycle scenes run for a
// placed particle effect.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "DataRootFolder.h"
#include "XmlTestUtil.h"
#include "xml/DescriptionFile.h"
#include "xml/LightDesc.h"
#include "xml/MagicParticleDescStruct.h"
#include "xml/SceneAnimations.h"
#include "xml/TamselMovie.h"
#include "xml/WindStruct.h"

namespace {

// One media file kind: where the data puts it and its root, spelled as the
// data has them, and the names the code reads it by.
struct RootCase {
  const char* file;      // a list's fixed file, or any name for a listed file
  const char* codeFile;  // the code's name for a fixed file; null for a listed file
  const char* root;
  // The root name passed to read, while the file is written with root. If the two spellings
  // differ, the read that must succeed fails.
  const char* codeRoot;
  // The members without their enclosing root element, so the same text can be wrapped first in the
  // right root and then in a wrong one.
  const char* body;
  // Reads the file with the root it requires and checks a member.
  std::function<bool(const char* path, const char* root)> read;
};

// Makes one plain function type out of a record type and a check, so rows that read different
// records fit in a single table. T is named by the caller, and Check is deduced from the lambda
// passed in.
template <class T, class Check>
std::function<bool(const char*, const char*)> Reads(Check check) {
  // The check is captured by copy because the returned function is called long after the argument
  // to Reads is gone.
  return [check](const char* path, const char* root) {
    // Each call starts with a new record, so the second read of a case can't pass on values left
    // by the first. The && below runs the check only after a successful read.
    T record;
    return ReadDescriptionFile(path, root, &record) && check(record);
  };
}

// GoogleTest builds a new fixture object for each test, so each test gets its own m_Root.
class MediaFiles : public testing::Test {
 protected:
  DataRootFolder m_Root;
};

// Runs two reads per file kind. The first, with the root as the data spells it, must succeed and
// fill the record; the second, with the root's first letter in lower case, must fail.
TEST_F(MediaFiles, EachFileKindNeedsItsExactRoot) {
  // Shared by the AuthorizeAnim and HidingAnim rows, which have the same root and record type and
  // differ only in their file name.
  const auto animations = Reads<TSceneAnimations>([](const TSceneAnimations& r) {
    return r.Objects.size() == 1 && r.Objects[0].under_gui && r.Objects[0].position.y == 6.0f;
  });
  // The two coordinates differ, 5 and 6, so the check on position.y would notice if x were read in
  // its place.
  const char* const animationsBody =
      "<Objects size=\"1\"><object><name>bird</name><position><x>5</x><y>6</y></position>"
      "<rotation>0</rotation><hide>0</hide><type>1</type><under_gui>1</under_gui></object>"
      "</Objects>";
  // Each row puts the literals of the data beside the constants of the code. The file is written
  // under the literals and read through the constants, so a constant that drifts from the data
  // shows up as a failed read. Rows with a null codeFile stand for files named by a list:
  // m/intro.xml is the Dir given in the row before it, and t.xml and w.xml are likewise named by
  // the light and wind lists.
  const RootCase cases[] = {
      {"Data/Scripts/Objects/Tamsel_Movie/Declared.xml", kMovieListFile, "Movies", kMovieListRoot,
       "<Movies_array size=\"1\"><Movie><Name>intro</Name><Dir>m/intro.xml</Dir></Movie>"
       "</Movies_array>",
       Reads<TMovieDescStr>([](const TMovieDescStr& r) {
         // The size check comes first and && stops there, so element 0 is not touched when the
         // list came back empty.
         return r.Movies_array.size() == 1 && r.Movies_array[0].Name == "intro" &&
                r.Movies_array[0].Dir == "m/intro.xml";
       })},
      {"m/intro.xml", nullptr, "Scene", kMovieFileRoot,
       "<life_time>4</life_time><Layers size=\"1\"><Layer><hot_spot>1</hot_spot>"
       "<enable_time>0.5</enable_time><life_time>2</life_time><alpha_enable_coeff>10"
       "</alpha_enable_coeff><alpha_disable_coeff>20</alpha_disable_coeff><max_alpha>200"
       "</max_alpha><affine_behavior size=\"1\"><action><type>move</type><coeff>3</coeff>"
       "</action></affine_behavior><sound><name>swish</name></sound></Layer></Layers>",
       Reads<TTamselMovie>([](const TTamselMovie& r) {
         // Checks one value at each depth: the movie, its layer, the layer's action list and its
         // sound. The body leaves out fast_stop and several layer members, so this also shows that
         // the read succeeds without them.
         return r.life_time == 4.0f && r.Layers.size() == 1 && r.Layers[0].max_alpha == 200.0f &&
                r.Layers[0].affine_behavior.size() == 1 && r.Layers[0].sound.name == "swish";
       })},
      // The list's file name is spelled so in the data.
      {"data/Scripts/Lighting/Descritpion.xml", kLightListFile, "LightsManager", kLightListRoot,
       "<Resources>l.res</Resources><Lights size=\"1\"><Light><name>torch</name><path>t.xml"
       "</path></Light></Lights>",
       Reads<TLightManagerDesc>([](const TLightManagerDesc& r) {
         return r.Lights.size() == 1 && r.Resources == "l.res" && r.Lights[0].name == "torch" &&
                r.Lights[0].path == "t.xml";
       })},
      {"t.xml", nullptr, "Light", kLightFileRoot,
       "<Sprite>glow</Sprite><Ability>0</Ability><Receiver>0</Receiver><MaxLightDensity>120"
       "</MaxLightDensity><Emission>2</Emission><Param1>1.5</Param1><Param2>3</Param2>",
       Reads<TLightDesc>([](const TLightDesc& r) {
         // Param2 is compared with text, not with a number: the record keeps it as the string "3",
         // while MaxLightDensity and Emission are numbers.
         return r.MaxLightDensity == 120 && r.Emission == 2 && r.Param2 == "3";
       })},
      {"Data/Scripts/Wind/Declaration.xml", kWindListFile, "Declarations", kWindListRoot,
       "<declaration_array size=\"1\"><declaration><Name>breeze</Name><Dir>w.xml</Dir>"
       "</declaration></declaration_array>",
       Reads<TDeclarations>([](const TDeclarations& r) {
         return r.declaration_array.size() == 1 && r.declaration_array[0].Name == "breeze" &&
                r.declaration_array[0].Dir == "w.xml";
       })},
      {"w.xml", nullptr, "Wind", kWindFileRoot,
       "<Sprites size=\"2\"><action>a.png</action><action>b.png</action></Sprites><density>3"
       "</density><gravity><x>0</x><y>-1</y></gravity>",
       Reads<TWindStruct>([](const TWindStruct& r) {
         // The body has no max_alpha, so 255 is the value the record starts with and must still
         // hold after the read.
         return r.Sprites.size() == 2 && r.density == 3 && r.gravity.y == -1.0f &&
                r.max_alpha == 255.0f;
       })},
      {"Data/Scripts/Scenes/AuthorizeParticles.xml", kAuthorizeParticlesFile, "ParticlesScene",
       kSceneParticlesRoot,
       "<middle_layer size=\"1\"><instance><name>sparks</name></instance></middle_layer>",
       Reads<TSceneMagicParticles>([](const TSceneMagicParticles& r) {
         // Neither loop nor emitter_id is in the body, so true and -1 are the defaults of a placed
         // effect. The missing lower_layer must leave that list empty and not fail the read.
         return r.lower_layer.empty() && r.middle_layer.size() == 1 && r.middle_layer[0].loop &&
                r.middle_layer[0].emitter_id == -1;
       })},
      {"Data/Scripts/Scenes/AuthorizeMovies.xml", kAuthorizeMoviesFile, "MoviesScene",
       kSceneMoviesRoot,
       "<upper_layer size=\"1\"><instance><name>intro</name></instance></upper_layer>",
       Reads<TSceneMagicParticles>(
           [](const TSceneMagicParticles& r) { return r.upper_layer.size() == 1; })},
      {"Data/Scripts/Scenes/AuthorizeAnim.xml", kAuthorizeAnimFile, "Animations",
       kSceneAnimationsRoot, animationsBody, animations},
      {"Data/Scripts/Scenes/HidingAnim.xml", kHidingAnimFile, "Animations", kSceneAnimationsRoot,
       animationsBody, animations},
  };
  for (const RootCase& c : cases) {
    // Adds the file name to a failure message from this pass; without it a failure would show just
    // the root.
    SCOPED_TRACE(c.file);
    const std::string body = c.body;
    // Fixed files are opened by the code's own constant. Listed files have no constant, so they
    // are opened by the name they were written under.
    const char* path = c.codeFile ? c.codeFile : c.file;
    m_Root.Write(c.file, std::string("<") + c.root + ">" + body + "</" + c.root + ">");
    EXPECT_TRUE(c.read(path, c.codeRoot)) << c.root;
    std::string lower = c.root;
    // Changes the first letter alone: LightsManager becomes lightsManager. The cast to unsigned
    // char is needed because tolower is undefined for negative values other than EOF, and plain
    // char may be signed.
    lower[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[0])));
    // Writes to the same path with the same body, so the root's first letter is the one difference
    // between the read that must pass and the read that must fail.
    m_Root.Write(c.file, "<" + lower + ">" + body + "</" + lower + ">");
    EXPECT_FALSE(c.read(path, c.codeRoot)) << c.root;
  }
}

// Every member of the media records, read from documents in the file tags;
// each value differs from its default.
TEST(MediaRecords, MovieFileReadsEveryLayerAndActionMember) {
  // Fills a single layer holding a single action, then compares the whole record with one built by
  // hand. Coordinates run from 1 to 8 across the four positions, so a position read into another
  // one's field breaks the comparison.
  TTamselMovie movie;
  // ASSERT ends the test here on a failed read, since comparing a partly filled record would only
  // add noise. The line breaks and indents between the elements must not disturb the read.
  ASSERT_TRUE(ReadText(R"(<Scene>
    <life_time>6.5</life_time><fast_stop>1</fast_stop>
    <Layers size="1"><Layer>
      <resource>Movies/leaf.png</resource><create_position><x>1</x><y>2</y></create_position>
      <particle>dust</particle><create_fx_position><x>3</x><y>4</y></create_fx_position>
      <animation>flutter</animation><anim_loop>1</anim_loop><movie_avi>leaf.avi</movie_avi>
      <create_anim_position><x>5</x><y>6</y></create_anim_position>
      <hot_spot>1</hot_spot><hot_spot_full>1</hot_spot_full><enable_time>0.5</enable_time>
      <life_time>2.5</life_time><alpha_enable_coeff>30</alpha_enable_coeff>
      <alpha_disable_coeff>40</alpha_disable_coeff><max_alpha>200</max_alpha><loop>1</loop>
      <affine_behavior size="1"><action>
        <on_time>0.25</on_time><on_end_last_action>1</on_end_last_action><type>rotate</type>
        <coeff>1.5</coeff><move_position><x>7</x><y>8</y></move_position>
        <rotation>3.5</rotation><scale>2</scale>
      </action></affine_behavior>
      <sound><name>rustle</name><loop>1</loop><period>1</period><period_min>1</period_min>
        <period_max>3</period_max></sound>
    </Layer></Layers>
  </Scene>)",
                       &movie));
  // Designated initialisers must follow the order in which the struct declares its members, and
  // any member not named keeps its default. That order need not be the file's: in sound, period
  // stands last here but comes before period_min in the document above.
  const TLayerMovie layer{
      .resource = "Movies/leaf.png",
      .create_position = {1, 2},
      .particle = "dust",
      .create_fx_position = {3, 4},
      .animation = "flutter",
      .anim_loop = true,
      .movie_avi = "leaf.avi",
      .create_anim_position = {5, 6},
      .hot_spot = true,
      .hot_spot_full = true,
      .enable_time = 0.5f,
      .life_time = 2.5f,
      .alpha_enable_coeff = 30,
      .alpha_disable_coeff = 40,
      .max_alpha = 200,
      .loop = true,
      .affine_behavior = {{.on_time = 0.25f,
                           .on_end_last_action = true,
                           .type = "rotate",
                           .coeff = 1.5f,
                           .move_position = {7, 8},
                           .rotation = 3.5f,
                           .scale = 2}},
      .sound = {.name = "rustle", .loop = true, .period_min = 1, .period_max = 3, .period = true},
  };
  // Equality covers the movie together with its nested layer. On failure the record is written
  // back as text, which shows which member went wrong.
  const TTamselMovie expected{.life_time = 6.5f, .fast_stop = true, .Layers = {layer}};
  EXPECT_TRUE(movie == expected) << "read as " << WriteCompact(movie);
}

TEST(MediaRecords, LightFileReadsEveryMember) {
  TLightDesc light;
  // Ability is given as 0 on purpose, since zero is not its default; a read that skipped the tag
  // would leave a different value and fail the comparison.
  ASSERT_TRUE(
      ReadText("<Light><Sprite>lamp_glow</Sprite><Ability>0</Ability><Receiver>2</Receiver>"
               "<MaxLightDensity>180</MaxLightDensity><TimeFrequency>0.5</TimeFrequency>"
               "<Emission>3</Emission><Param1>0.75</Param1><Param2>2.5</Param2></Light>",
               &light));
  // Param1 and Param2 hold the text exactly as the file has it, "0.75" and "2.5", while
  // TimeFrequency is converted to the number 0.5.
  const TLightDesc expected{.Sprite = "lamp_glow",
                            .Ability = 0,
                            .Receiver = 2,
                            .MaxLightDensity = 180,
                            .TimeFrequency = 0.5f,
                            .Emission = 3,
                            .Param1 = "0.75",
                            .Param2 = "2.5"};
  EXPECT_TRUE(light == expected) << "read as " << WriteCompact(light);
}

TEST(MediaRecords, WindFileReadsEveryMember) {
  TWindStruct wind;
  // The items of Sprites are tagged action, although they hold plain sprite names. Their order in
  // the file is the order expected in the list.
  ASSERT_TRUE(ReadText(
      "<Wind><Sprites size=\"2\"><action>leaf1.png</action><action>leaf2.png</action></Sprites>"
      "<density>4</density><coeff_speed>2.5</coeff_speed><gravity><x>0.5</x><y>-2</y></gravity>"
      "<nostandart>1</nostandart><rect><left>10</left><top>20</top><right>300</right>"
      "<bottom>400</bottom></rect><max_alpha>128</max_alpha></Wind>",
      &wind));
  // The rect is given as left, top, right, bottom. Its four numbers differ, so two swapped edges
  // would not compare equal.
  const TWindStruct expected{.Sprites = {"leaf1.png", "leaf2.png"},
                             .density = 4,
                             .coeff_speed = 2.5f,
                             .gravity = {0.5f, -2},
                             .nostandart = true,
                             .rect = {10, 20, 300, 400},
                             .max_alpha = 128};
  EXPECT_TRUE(wind == expected) << "read as " << WriteCompact(wind);
}

// The lower layer carries a fully described instance, and the other two carry just a name. The
// three names differ, so an instance that lands in the wrong layer is noticed.
TEST(MediaRecords, SceneEffectsReadEveryLayerAndInstanceMember) {
  TSceneMagicParticles scene;
  ASSERT_TRUE(ReadText(R"(<ParticlesScene>
    <lower_layer size="1"><instance>
      <name>fire</name><position><x>100</x><y>200</y></position><loop>0</loop>
      <period_time_min_limit>1.5</period_time_min_limit>
      <period_time_max_limit>4</period_time_max_limit>
      <sound><name>crackle</name><loop>1</loop></sound>
    </instance></lower_layer>
    <middle_layer size="1"><instance><name>smoke</name></instance></middle_layer>
    <upper_layer size="1"><instance><name>sparks</name></instance></upper_layer>
  </ParticlesScene>)",
                       &scene));
  // loop is false here because an effect loops by default, so a skipped tag would show. The sound
  // has its own loop, set to true, which keeps the two flags apart. The document gives no
  // emitter_id, so both sides hold its default.
  const TMagicParticleDescStruct fire{.name = "fire",
                                      .position = {100, 200},
                                      .loop = false,
                                      .period_time_min_limit = 1.5f,
                                      .period_time_max_limit = 4,
                                      .sound = {.name = "crackle", .loop = true}};
  // Indexing an empty vector is undefined, so the size is asserted before element 0 is used; the
  // same holds for the two layers below.
  ASSERT_EQ(scene.lower_layer.size(), 1u);
  EXPECT_TRUE(scene.lower_layer[0] == fire) << "read as " << WriteCompact(scene.lower_layer[0]);
  ASSERT_EQ(scene.middle_layer.size(), 1u);
  EXPECT_EQ(scene.middle_layer[0].name, "smoke");
  ASSERT_EQ(scene.upper_layer.size(), 1u);
  EXPECT_EQ(scene.upper_layer[0].name, "sparks");
}

TEST(MediaRecords, SceneAnimationsReadEveryObjectMember) {
  TSceneAnimations animations;
  // The four mutex members get 8, 9, 10 and 11, and the three times 1.5, 2.5 and 3.5. If one were
  // read into the field of another, the comparison below would fail.
  ASSERT_TRUE(ReadText(R"(<Animations><Objects size="1"><object>
    <name>bird</name><click_type>2</click_type><sub_object>3</sub_object><layer>4</layer>
    <loop>1</loop><position><x>5</x><y>6</y></position><rotation>0.5</rotation>
    <hide>1</hide><type>3</type><anim_idle>1.5</anim_idle><anim_begin>2.5</anim_begin>
    <hide_type>7</hide_type><receiver_mutex>8</receiver_mutex><combi_mutex>9</combi_mutex>
    <hide_mutex_secret>10</hide_mutex_secret><hide_object_mutex>11</hide_object_mutex>
    <time_secret_last>3.5</time_secret_last><bonus_score>12</bonus_score>
    <inventory_obj>feather</inventory_obj><manual_render>1</manual_render>
    <under_gui>1</under_gui><current_state>13</current_state><disable>1</disable>
  </object></Objects></Animations>)",
                       &animations));
  // Flags are all set to true, the opposite of their default, so a flag whose tag is not read
  // stays false and breaks the equality.
  const THOObject bird{.name = "bird",
                       .click_type = 2,
                       .sub_object = 3,
                       .layer = 4,
                       .loop = true,
                       .position = {5, 6},
                       .rotation = 0.5f,
                       .hide = true,
                       .type = 3,
                       .anim_idle = 1.5f,
                       .anim_begin = 2.5f,
                       .hide_type = 7,
                       .receiver_mutex = 8,
                       .combi_mutex = 9,
                       .hide_mutex_secret = 10,
                       .hide_object_mutex = 11,
                       .time_secret_last = 3.5f,
                       .bonus_score = 12,
                       .inventory_obj = "feather",
                       .manual_render = true,
                       .under_gui = true,
                       .current_state = 13,
                       .disable = true};
  ASSERT_EQ(animations.Objects.size(), 1u);
  // Compares the complete object in one step; the written form in the message helps to find the
  // member that differs among so many.
  EXPECT_TRUE(animations.Objects[0] == bird) << "read as " << WriteCompact(animations.Objects[0]);
}

}  // namespace
