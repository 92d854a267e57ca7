// One option pod: a plain position inside the ship that follows a target at the
// ship's speed and fires and draws with it.
#pragma once

struct PlayerOption {
    // Steps 0.8 toward the target, or lands on it when nearer than that.
    void moveToward(float targetX, float targetY);
    // One shot from the pod's position at the angle in turns.
    void fire(float angle) const;
    void draw(float tilt, float alpha) const;

    float x = 0.0f;
    float y = 0.0f;
};
