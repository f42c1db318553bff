// The particle-effect lists that scenes and interface controls carry: an
// emitter per record made from its name, advanced with the record's restart
// pause and sound, drawn at the record's position, and released.
#pragma once

#include <vector>

#include "xml/MagicParticleDescStruct.h"

// Creates, starts and sets the loop of every record's emitter (id -1 when
// the effect is unknown) and starts its sound.
void StartSceneParticles(std::vector<TMagicParticleDescStruct>& list);
// Advances every emitter and its sound; a dead emitter waits its pause with
// the sound stopped and is then started again.
void UpdateSceneParticles(std::vector<TMagicParticleDescStruct>& list, float dt);
// Moves every emitter with its particles to the record's position and draws
// it without alpha limit.
void RenderSceneParticles(std::vector<TMagicParticleDescStruct>& list);
// Deletes every emitter, stops every record's sound at once and empties the
// list.
void ReleaseSceneParticles(std::vector<TMagicParticleDescStruct>& list);
