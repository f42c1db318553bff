// The world-object side of the scene documents: capturing registry fields
// into scene records and creating world objects from them.
#pragma once

#include <vector>

#include "xml/HOScene.h"

class CWorldGame;

// Appends one record per registry field of exactly that owner (null: the
// fields without one), in ascending id.
void CaptureGameWorldObjects(std::vector<TWorldField>& out, CWorldGame* owner);
// Creates the scene's fields and objects in the registry, or, with a scene
// hand-over pending, passes the outgoing game's fields to the incoming one.
void CreateWorldObjectsFromScene(const THOScene& scene, CWorldGame* owner);

// Makes the scene documents read from and create into g_WorldObjectRegistry.
void InstallSceneWorld();
