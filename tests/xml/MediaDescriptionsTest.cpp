// Media description files: every file kind with its root, and the restart
// cycle scenes run for a placed particle effect.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DataRootFolder.h"
#include "xml/DescriptionFile.h"
#include "xml/LightDesc.h"
#include "xml/MagicParticleDescStruct.h"
#include "xml/SceneAnimations.h"
#include "xml/TamselMovie.h"
#include "xml/WindStruct.h"

namespace {

struct RootCase {
  const char* root;
  const char* body;
  // Reads the file with the root it requires and checks a member.
  std::function<bool(const char* path, const char* root)> read;
};

template <class T, class Check>
std::function<bool(const char*, const char*)> Reads(Check check) {
  return [check](const char* path, const char* root) {
    T record;
    return ReadDescriptionFile(path, root, &record) && check(record);
  };
}

class MediaFiles : public testing::Test {
 protected:
  DataRootFolder m_Root;
};

TEST_F(MediaFiles, EachFileKindNeedsItsExactRoot) {
  const RootCase cases[] = {
      {kMovieListRoot,
       "<Movies_array size=\"1\"><Movie><Name>intro</Name><Dir>m/intro.xml</Dir></Movie>"
       "</Movies_array>",
       Reads<TMovieDescStr>([](const TMovieDescStr& r) {
         return r.Movies_array.size() == 1 && r.Movies_array[0].Dir == "m/intro.xml";
       })},
      {kMovieFileRoot,
       "<life_time>4</life_time><Layers size=\"1\"><Layer><hot_spot>1</hot_spot>"
       "<enable_time>0.5</enable_time><life_time>2</life_time><alpha_enable_coeff>10"
       "</alpha_enable_coeff><alpha_disable_coeff>20</alpha_disable_coeff><max_alpha>200"
       "</max_alpha><affine_behavior size=\"1\"><action><type>move</type><coeff>3</coeff>"
       "</action></affine_behavior><sound><name>swish</name></sound></Layer></Layers>",
       Reads<TTamselMovie>([](const TTamselMovie& r) {
         return r.life_time == 4.0f && r.Layers.size() == 1 && r.Layers[0].max_alpha == 200.0f &&
                r.Layers[0].affine_behavior.size() == 1 && r.Layers[0].sound.name == "swish";
       })},
      {kLightListRoot,
       "<Resources>l.res</Resources><Lights size=\"1\"><Light><name>torch</name><path>t.xml"
       "</path></Light></Lights>",
       Reads<TLightManagerDesc>([](const TLightManagerDesc& r) {
         return r.Lights.size() == 1 && r.Resources == "l.res";
       })},
      {kLightFileRoot,
       "<Sprite>glow</Sprite><Ability>0</Ability><Receiver>0</Receiver><MaxLightDensity>120"
       "</MaxLightDensity><Emission>2</Emission><Param1>1.5</Param1><Param2>3</Param2>",
       Reads<TLightDesc>([](const TLightDesc& r) {
         return r.MaxLightDensity == 120 && r.Emission == 2 && r.Param2 == "3";
       })},
      {kWindListRoot,
       "<declaration_array size=\"1\"><declaration><Name>breeze</Name><Dir>w.xml</Dir>"
       "</declaration></declaration_array>",
       Reads<TDeclarations>(
           [](const TDeclarations& r) { return r.declaration_array.size() == 1; })},
      {kWindFileRoot,
       "<Sprites size=\"2\"><action>a.png</action><action>b.png</action></Sprites><density>3"
       "</density><gravity><x>0</x><y>-1</y></gravity>",
       Reads<TWindStruct>([](const TWindStruct& r) {
         return r.Sprites.size() == 2 && r.density == 3 && r.gravity.y == -1.0f &&
                r.max_alpha == 255.0f;
       })},
      {kSceneParticlesRoot,
       "<middle_layer size=\"1\"><instance><name>sparks</name></instance></middle_layer>",
       Reads<TSceneMagicParticles>([](const TSceneMagicParticles& r) {
         return r.lower_layer.empty() && r.middle_layer.size() == 1 && r.middle_layer[0].loop &&
                r.middle_layer[0].emitter_id == -1;
       })},
      {kSceneMoviesRoot,
       "<upper_layer size=\"1\"><instance><name>intro</name></instance></upper_layer>",
       Reads<TSceneMagicParticles>(
           [](const TSceneMagicParticles& r) { return r.upper_layer.size() == 1; })},
      {kSceneAnimationsRoot,
       "<Objects size=\"1\"><object><name>bird</name><position><x>5</x><y>6</y></position>"
       "<rotation>0</rotation><hide>0</hide><type>1</type><under_gui>1</under_gui></object>"
       "</Objects>",
       Reads<TSceneAnimations>([](const TSceneAnimations& r) {
         return r.Objects.size() == 1 && r.Objects[0].under_gui && r.Objects[0].position.y == 6.0f;
       })},
  };
  for (const RootCase& c : cases) {
    const std::string body = c.body;
    m_Root.Write("right.xml", std::string("<") + c.root + ">" + body + "</" + c.root + ">");
    std::string lower = c.root;
    lower[0] = static_cast<char>(lower[0] == 'S' ? 's' : lower[0] ^ 0x20);
    m_Root.Write("wrong.xml", "<" + lower + ">" + body + "</" + lower + ">");
    EXPECT_TRUE(c.read("right.xml", c.root)) << c.root;
    EXPECT_FALSE(c.read("wrong.xml", c.root)) << c.root;
  }
}

}  // namespace
