#pragma once

// What spawns traffic cars (a spawner, a group): a traffic car's receiver
// asks it for a replacement when the car is wrecked.
class CarSpawner {
public:
    virtual ~CarSpawner() = default;
    virtual void spawn_new_car() = 0;
};
