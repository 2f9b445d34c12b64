#pragma once

#include "platform/component.h"

// Builds the city's navigation mesh from its static colliders once they are
// all in the physics world (the start after the scene is put up), so
// walkers and cars find their way from their first step. Default build
// settings: a query that comes first builds the same mesh by itself.
class CityNavigation final : public platform::Behaviour {
public:
    int polygons = 0;  // of the mesh built; 0 until then, or when it failed

protected:
    void onStart() override;
};
