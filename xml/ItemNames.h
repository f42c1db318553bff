// Element name of every written vector item, by element type. The name
// belongs to the element type, so every vector of one type writes the same
// name; reading accepts items of any name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Vector.h"

// Declarations are enough, since a specialisation keyed by type needs neither the members nor the
// size of that type. The record headers stay out of this one, so they can include it without a
// circle.
struct TActivateObj;
struct TAffineBehavior;
struct TBlockFindOpen;
struct TBlockHint;
struct TBonusDesc;
struct TBonusesSpecArray;
struct TCellCounterGui;
struct TConversation;
struct TDeclaration;
struct TElementGlobalMap;
struct TGame;
struct TGardenField;
struct TGlobalMapDesc;
struct TGlobalMapSub;
struct THOObject;
struct TImage;
struct TIndiciesWords;
struct TLabDesc;
struct TLayerMovie;
struct TLevelSprite;
struct TLightManagerData;
struct TMagicParticleDescStruct;
struct TMemoryCellSave;
struct TMemoryDesc;
struct TMiniGameFieldSerialize;
struct TMovieDesc;
struct TObjectParticles;
struct TPairStr;
struct TPaletteElementXML;
struct TParticleConst;
struct TPersDialog;
struct TPlayerBlockDesc;
struct TPromt;
struct TRECT;
struct TSoundDesc;
struct TSpecialCounter;
struct TSpecialObjectUp;
struct TSpriteFlower;
struct TSpriteStates;
struct TStateHidingObjDesc;
struct TStepHint;
struct TSubGameDesc;
struct TSubLocation;
struct TThunderStormAuthorize;
struct TTransitionGlobalMap;
struct TTutorial;
struct TWorldAnimBind;
struct TWorldField;

// Empty for a type that has no item name, which cannot be held in a vector.
template <class E>
inline constexpr std::string_view kXmlItemName{};

// A new vector element type needs its own specialisation here. It must be visible before the first
// use of kXmlItemName for that type, because C++ does not allow a template to be specialised after
// it was instantiated for the same argument.
template <>
inline constexpr std::string_view kXmlItemName<float> = "param";
// Same name as for float, so a written list does not show which number type it holds; the type of
// the bound member decides that. TMatch3Serialize::open_hints, for example, is written as "param"
// items.
template <>
inline constexpr std::string_view kXmlItemName<int> = "param";
// Covers lists of strings whatever they hold: TLocation::MusicArray and TLabDesc::dependes_objects
// both write "action" items, and only the parent element tells them apart.
template <>
inline constexpr std::string_view kXmlItemName<std::string> = "action";
// Complete through engine/Vector.h, so it has no declaration in the list above.
template <>
inline constexpr std::string_view kXmlItemName<engVector> = "eng_vector";
// Names need not be unique: THOObject, TLabDesc and others are "object" too. The lookup goes from
// type to name and not back, so a shared name cannot select the wrong record.
template <>
inline constexpr std::string_view kXmlItemName<TActivateObj> = "object";
template <>
inline constexpr std::string_view kXmlItemName<TAffineBehavior> = "action";
template <>
inline constexpr std::string_view kXmlItemName<TBlockFindOpen> = "block";
// Differs from the name of TBlockFindOpen only in its capital. XML names are case-sensitive, so
// the two are different element names in the written file.
template <>
inline constexpr std::string_view kXmlItemName<TBlockHint> = "Block";
template <>
inline constexpr std::string_view kXmlItemName<TBonusDesc> = "promt";
template <>
inline constexpr std::string_view kXmlItemName<TBonusesSpecArray> = "object";
template <>
inline constexpr std::string_view kXmlItemName<TCellCounterGui> = "counter";
template <>
inline constexpr std::string_view kXmlItemName<TConversation> = "Conversation";
template <>
inline constexpr std::string_view kXmlItemName<TDeclaration> = "declaration";
template <>
inline constexpr std::string_view kXmlItemName<TElementGlobalMap> = "element";
template <>
inline constexpr std::string_view kXmlItemName<TGame> = "Game";
template <>
inline constexpr std::string_view kXmlItemName<TGardenField> = "field";
template <>
inline constexpr std::string_view kXmlItemName<TGlobalMapDesc> = "room";
template <>
inline constexpr std::string_view kXmlItemName<TGlobalMapSub> = "sub";
template <>
inline constexpr std::string_view kXmlItemName<THOObject> = "object";
template <>
inline constexpr std::string_view kXmlItemName<TImage> = "image";
template <>
inline constexpr std::string_view kXmlItemName<TIndiciesWords> = "iv";
template <>
inline constexpr std::string_view kXmlItemName<TLabDesc> = "object";
template <>
inline constexpr std::string_view kXmlItemName<TLayerMovie> = "Layer";
template <>
inline constexpr std::string_view kXmlItemName<TLevelSprite> = "level_sprite";
// Same text as kLightFileRoot but a separate constant: this one names an entry in the light list,
// so changing either leaves the other as it was.
template <>
inline constexpr std::string_view kXmlItemName<TLightManagerData> = "Light";
// The three layers of TSceneMagicParticles share this name; the layer of an effect is told by the
// enclosing element, such as "lower_layer".
template <>
inline constexpr std::string_view kXmlItemName<TMagicParticleDescStruct> = "instance";
template <>
inline constexpr std::string_view kXmlItemName<TMemoryCellSave> = "block";
template <>
inline constexpr std::string_view kXmlItemName<TMemoryDesc> = "object_pair";
template <>
inline constexpr std::string_view kXmlItemName<TMiniGameFieldSerialize> = "coords";
template <>
inline constexpr std::string_view kXmlItemName<TMovieDesc> = "Movie";
template <>
inline constexpr std::string_view kXmlItemName<TObjectParticles> = "particle";
template <>
inline constexpr std::string_view kXmlItemName<TPairStr> = "pairs";
template <>
inline constexpr std::string_view kXmlItemName<TPaletteElementXML> = "element";
// TLabDesc also has a string member tagged "particle". The two do not meet, because these items
// lie one level deeper, inside "const_particles".
template <>
inline constexpr std::string_view kXmlItemName<TParticleConst> = "particle";
template <>
inline constexpr std::string_view kXmlItemName<TPersDialog> = "Dialog";
template <>
inline constexpr std::string_view kXmlItemName<TPlayerBlockDesc> = "block";
// ReadPromtsFile binds the root element itself as the vector, so in a prompts file these items are
// direct children of "Promts".
template <>
inline constexpr std::string_view kXmlItemName<TPromt> = "promt";
template <>
inline constexpr std::string_view kXmlItemName<TRECT> = "rect";
template <>
inline constexpr std::string_view kXmlItemName<TSoundDesc> = "sound";
template <>
inline constexpr std::string_view kXmlItemName<TSpecialCounter> = "special_counter";
template <>
inline constexpr std::string_view kXmlItemName<TSpecialObjectUp> = "object";
template <>
inline constexpr std::string_view kXmlItemName<TSpriteFlower> = "level_sprite";
template <>
inline constexpr std::string_view kXmlItemName<TSpriteStates> = "Sprite";
// Begins with a blank, which no element name may; the writer drops it.
template <>
inline constexpr std::string_view kXmlItemName<TStateHidingObjDesc> = " states";
template <>
inline constexpr std::string_view kXmlItemName<TStepHint> = "step";
template <>
inline constexpr std::string_view kXmlItemName<TSubGameDesc> = "subgame";
// Part of a nested path: the "Location" member of TLocation holds "SubLocation" items, and the
// "Games" member of each holds "Game" items.
template <>
inline constexpr std::string_view kXmlItemName<TSubLocation> = "SubLocation";
template <>
inline constexpr std::string_view kXmlItemName<TThunderStormAuthorize> = "desc";
template <>
inline constexpr std::string_view kXmlItemName<TTransitionGlobalMap> = "tranisition";
template <>
inline constexpr std::string_view kXmlItemName<TTutorial> = "tutorial";
template <>
inline constexpr std::string_view kXmlItemName<TWorldAnimBind> = "animation";
template <>
inline constexpr std::string_view kXmlItemName<TWorldField> = "field";

// The item name as written: blanks around a name are not valid in an
// element name and are dropped.
std::string WritableItemName(std::string_view name);
