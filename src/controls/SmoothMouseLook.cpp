/*
 * Adds the pointer's movement to running yaw and pitch totals, smooths and limits them, and lays
 * the result over the rotation the object had at start. Since update rebuilds from that stored
 * rotation, no error builds up from frame to frame, and a local rotation set elsewhere is
 * overwritten. start therefore has to run before the first update.
 */
#include "controls/SmoothMouseLook.hpp"

#include <cmath>

#include "platform/app/Engine.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/schema/Schema.hpp"

namespace av {

void SmoothMouseLook::describe(Schema<SmoothMouseLook>& s) {
    s.field("axes", &SmoothMouseLook::axes);
    s.field("sensitivityX", &SmoothMouseLook::sensitivityX);
    s.field("sensitivityY", &SmoothMouseLook::sensitivityY);
    s.field("minimumX", &SmoothMouseLook::minimumX);
    s.field("maximumX", &SmoothMouseLook::maximumX);
    s.field("minimumY", &SmoothMouseLook::minimumY);
    s.field("maximumY", &SmoothMouseLook::maximumY);
    s.field("frameCounter", &SmoothMouseLook::frameCounter);
    s.field("rb", &SmoothMouseLook::rb);
}

// fmod keeps the sign: 725 gives 5 and -370 gives -10. With limits of -60 and 60, an angle of 100
// gives 60, but 370 gives 10.
float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    const float a = std::fmod(angle, 360.0f);
    if (a < min) return min;
    if (a > max) return max;
    return a;
}

void SmoothMouseLook::start() {
    if (auto* body = getComponent<Rigidbody>()) body->freezeRotation = true;
    originalRotation = transform().localRotation();
}

// The list holds running totals, not movements, so the view catches up with raw after the pointer
// stops. With frames at 20, the twentieth value pushes out the oldest and 19 are averaged: a jump
// from 0 to 15 first shows as 15 / 19, about 0.79.
float SmoothMouseLook::smooth(float& raw, std::vector<float>& recent, float movement, float sensitivity,
                              float frames, float min, float max) {
    float average = 0.0f;
    raw += movement * sensitivity;
    recent.push_back(raw);
    if (static_cast<float>(recent.size()) >= frames) recent.erase(recent.begin());
    if (recent.empty()) {
        // A window of one frame or less keeps nothing to average: follow the pointer unsmoothed
        // rather than dividing by zero into a NaN rotation.
        average = raw;
    } else {
        for (float v : recent) average += v;
        average /= static_cast<float>(recent.size());
    }
    return ClampAngle(average, min, max);
}

void SmoothMouseLook::update() {
    Engine& e = engine();
    if (e.input().axis("Vertical") > 0.0f) {
        Transform& body = rb->transform();
        body.translate(body.rotation() * Vec3(0.0f, 0.0f, 15.0f * e.time().deltaTime));
    }
    const bool turnYaw = axes == MouseXAndY || axes == MouseX;
    const bool turnPitch = axes != MouseX;
    Quat rotation = originalRotation;
    if (turnYaw) {
        rotAverageX = smooth(rotationX, rotArrayX, e.input().axis("Mouse X"), sensitivityX, frameCounter, minimumX,
                             maximumX);
        rotation = rotation * angleAxis(rotAverageX, kUp);
    }
    if (turnPitch) {
        rotAverageY = smooth(rotationY, rotArrayY, e.input().axis("Mouse Y"), sensitivityY, frameCounter, minimumY,
                             maximumY);
        // Multiplied after the yaw, the pitch turns round the already yawed X axis, so looking up
        // or down adds no roll.
        rotation = rotation * angleAxis(rotAverageY, Vec3(-1.0f, 0.0f, 0.0f));
    }
    transform().setLocalRotation(rotation);
}

}  // namespace av
