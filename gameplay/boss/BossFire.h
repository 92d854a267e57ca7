// The boss's two kinds of fire: rings of needles turning with its spin, and shots
// aimed at the ship that alternate the bullet colour.
#pragma once

class Enemy;

namespace bossfire {

// The number of bullets in a ring at the current rank.
int ringSize();

// m needles at angles offset + i / m turns from the enemy's position.
void ring(const Enemy& from, int count, float offset, int colour, float speed, float acceleration);

// When a ship is there, one shot at it spread by up to half the given turns either
// way (one random draw); with or without a ship the colour then changes.
void aimedShot(Enemy& from, float spread);

// The drawing of all four boss classes: the big1 model at four times its size.
void draw(Enemy& boss, float yaw);

} // namespace bossfire
