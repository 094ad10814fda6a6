/*
 * Turns a camera's fields into a pixel rectangle, a view matrix and a projection matrix, and finds
 * where a world point lands on the screen. worldToScreen chains the others: pixelRect supplies the
 * aspect for projectionMatrix, and viewMatrix takes the point to eye space. Nothing is cached, so
 * a changed field or a moved object shows in the next call.
 */
#include "platform/render/Camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

namespace {
const std::pair<const char*, CameraClear> kClears[] = {
    {"color", CameraClear::Color}, {"skybox", CameraClear::Skybox}, {"depth", CameraClear::Depth},
    {"nothing", CameraClear::Nothing}};
}  // namespace

void FieldCodec<CameraClear>::read(const Json& j, CameraClear& v, ReadContext& ctx) {
    if (j.is_string())
        for (const auto& [text, value] : kClears)
            if (j.get<std::string>() == text) {
                v = value;
                return;
            }
    // Reached by a non-string as well as by an unknown word; v is left as it was.
    ctx.fail("expected " + name() + ", got " + describeJson(j));
}

Json FieldCodec<CameraClear>::write(const CameraClear& v) {
    for (const auto& [text, value] : kClears)
        if (value == v) return text;
    // Only a value with no row in kClears gets here, so a new CameraClear needs its row there or
    // it is written as "color".
    return "color";
}

void Camera::describe(Schema<Camera>& s) {
    s.field("orthographic", &Camera::orthographic);
    s.field("fieldOfView", &Camera::fieldOfView);
    s.field("orthographicSize", &Camera::orthographicSize);
    s.field("nearClipPlane", &Camera::nearClipPlane);
    s.field("farClipPlane", &Camera::farClipPlane);
    s.field("rect", &Camera::rect);
    s.field("cullingMask", &Camera::cullingMask);
    s.field("depth", &Camera::depth);
    s.field("clearFlags", &Camera::clearFlags);
    s.field("backgroundColor", &Camera::backgroundColor);
}

bool Camera::drawsLayer(int layer) const {
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<unsigned>(cullingMask) >> layer) & 1u;
}

PixelRect Camera::pixelRect(int width, int height) const {
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    PixelRect r;
    r.x = static_cast<int>(std::lround(x0 * width));
    r.y = static_cast<int>(std::lround(y0 * height));
    // Edges are rounded before subtracting, so neighbouring rectangles meet without gap or
    // overlap: 101 pixels split at 0.5 give 0 to 51 and 51 to 101.
    r.width = static_cast<int>(std::lround(x1 * width)) - r.x;
    r.height = static_cast<int>(std::lround(y1 * height)) - r.y;
    return r;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // The object's scale is left out, so a scaled object does not distort the view.
    const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // Camera space has +Z forward; GL's eye space looks down -Z.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix(float aspect, float farLimit) const {
    const float nearPlane = std::max(nearClipPlane, 0.001f);
    // Keeps the far plane beyond the near one: near 0.3 with farLimit 0.1 gives 0.3003.
    const float farPlane = std::max(std::min(farClipPlane, farLimit), nearPlane * 1.001f);
    // Written as a negation so that NaN is caught too.
    if (!(aspect > 0.0f)) aspect = 1.0f;
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
    }
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect, nearPlane, farPlane);
}

std::optional<Vec3> Camera::worldToScreen(const Vec3& world, int width, int height) const {
    const PixelRect r = pixelRect(width, height);
    if (r.empty()) return std::nullopt;
    const float distance = glm::dot(world - transform().position(), transform().forward());
    // An orthographic projection leaves clip.w at 1, so this test alone rejects points behind such
    // a camera.
    if (distance <= (orthographic ? 0.0f : nearClipPlane)) return std::nullopt;
    const Vec4 clip = projectionMatrix(static_cast<float>(r.width) / r.height) * viewMatrix() * Vec4(world, 1.0f);
    if (clip.w <= 0.0f) return std::nullopt;
    const Vec3 ndc = Vec3(clip) / clip.w;
    if (std::fabs(ndc.x) > 1.0f || std::fabs(ndc.y) > 1.0f) return std::nullopt;
    const float x = r.x + (ndc.x * 0.5f + 0.5f) * r.width;
    const float yFromBottom = r.y + (ndc.y * 0.5f + 0.5f) * r.height;
    // Flipped by the full height, not r.height, because r.y already counts from the bottom of the
    // screen.
    return Vec3(x, height - yFromBottom, distance);
}

float Camera::pixelsPerUnit(float distance, int rectHeight) const {
    if (orthographic) return rectHeight / (2.0f * std::max(orthographicSize, 1e-4f));
    const float halfFov = glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f;
    // The height seen at a distance is 2 * distance * tan(halfFov): 60 degrees at 10 units sees
    // about 11.55 units, so 600 pixels give about 52 per unit.
    return rectHeight / (2.0f * std::max(distance, 1e-4f) * std::tan(halfFov));
}

}  // namespace av
