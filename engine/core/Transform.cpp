#include "engine/core/Transform.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformWatch.h"
#include "engine/core/World.h"

namespace Engine {
namespace {
std::uint64_t g_worldVersions = 0;
std::uint64_t g_hierarchyEpoch = 1;

// An axis (or what is left of it across the axes before it) shorter than this share of the
// longest is flat: rounding leaves about 1e-7 of it where a zero scale up the chain flattened
// it, and dividing by that would put a child thousands of units away.
constexpr double Flat = 1e-5;

// The local point that m maps to `world`, in `local`; false when m flattens an axis. Then the
// flat axes get nothing and the others the point m maps nearest to `world` (least squares, by
// Gram-Schmidt in double); `local` stays as it was when not even that is finite.
bool NearestLocalPoint(const glm::mat4& m, glm::vec3 world, glm::vec3& local) {
    const glm::dvec3 v = glm::dvec3(world) - glm::dvec3(m[3]);
    double longest = 0.0;
    for (int i = 0; i < 3; ++i) longest = std::max(longest, glm::length(glm::dvec3(m[i])));
    // The axes that are not flat, in order, orthogonalised twice: m's columns as q * r.
    glm::dvec3 q[3];
    double r[3][3] = {};
    int axis[3], count = 0;
    for (int i = 0; i < 3; ++i) {
        glm::dvec3 rest(m[i]);
        double along[3] = {};
        for (int pass = 0; pass < 2; ++pass)
            for (int j = 0; j < count; ++j) {
                const double c = glm::dot(q[j], rest);
                along[j] += c;
                rest -= c * q[j];
            }
        const double length = glm::length(rest);
        if (!(length > Flat * longest)) continue;
        for (int j = 0; j < count; ++j) r[j][count] = along[j];
        r[count][count] = length;
        q[count] = rest / length;
        axis[count++] = i;
    }
    glm::dvec3 p(0.0);
    for (int j = count - 1; j >= 0; --j) {
        double y = glm::dot(q[j], v);
        for (int l = j + 1; l < count; ++l) y -= r[j][l] * p[axis[l]];
        p[axis[j]] = y / r[j][j];
    }
    const glm::vec3 found(p);
    if (!std::isfinite(found.x) || !std::isfinite(found.y) || !std::isfinite(found.z)) return false;
    local = found;
    return count == 3;
}

// The same, by cofactors in float where no axis comes near flat (every chain but a broken
// one): the three remainders of Gram-Schmidt, squared, from the cross products alone.
bool LocalPoint(const glm::mat4& m, glm::vec3 world, glm::vec3& local) {
    const glm::vec3 a0(m[0]), a1(m[1]), a2(m[2]);
    const glm::vec3 c0 = glm::cross(a1, a2), c1 = glm::cross(a2, a0), c2 = glm::cross(a0, a1);
    const float det = glm::dot(a0, c0);
    const float l0 = glm::dot(a0, a0), l2 = glm::dot(c2, c2);
    const float flat = float(Flat * Flat) * std::max({l0, glm::dot(a1, a1), glm::dot(a2, a2)});
    // Overflow or underflow makes a test fail, and the slow way decides.
    if (l0 > flat && l2 > flat * l0 && det * det > flat * l2) {
        const glm::vec3 v = world - glm::vec3(m[3]);
        const glm::vec3 p = glm::vec3(glm::dot(c0, v), glm::dot(c1, v), glm::dot(c2, v)) / det;
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) {
            local = p;
            return true;
        }
    }
    return NearestLocalPoint(m, world, local);
}
}  // namespace

// --- Euler angles ---------------------------------------------------------------------------

namespace {
// What glm::angleAxis gives, bit for bit, without the sine and cosine of a zero angle (most
// animated rotations turn about one axis): sin(±0) is ±0 and cos(±0) is 1.
glm::quat AxisTurn(float radians, glm::vec3 axis) {
    const float half = radians * 0.5f;
    if (half == 0.0f) return {1.0f, axis * half};
    return {std::cos(half), axis * std::sin(half)};
}
}  // namespace

glm::quat EulerToQuat(glm::vec3 degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = AxisTurn(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = AxisTurn(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = AxisTurn(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;  // z is applied first, then x, then y
}

namespace {
// For example, -90 becomes 270 and 720 becomes 0. The last test is needed because a tiny negative
// remainder plus 360 can round to exactly 360.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

glm::vec3 QuatToEuler(glm::quat q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };  // glm is column-major
    // For a y * x * z rotation, the entry in row 1, column 2 is -sin(x). The clamp keeps rounding
    // error from taking asin out of its domain. The entries used for y and z share the factor
    // cos(x), which atan2 cancels unless it is close to zero.
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.9999999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {  // looking straight up or down: fold the roll into the yaw
        // At x = 90 the matrix depends only on y - z, so (90, 30, 10) reads back as (90, 20, 0),
        // which is the same rotation.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// --- hierarchy ------------------------------------------------------------------------------

std::vector<Transform*>& Transform::SiblingList() const {
    if (_parent) return _parent->_children;
    return _owner->GetScene()._roots;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == _parent) return;
    if (parent && parent->IsChildOf(*this))
        throw std::invalid_argument("cannot parent '" + _owner->name +
                                    "' under its own descendant");

    const bool wasActive = _owner->ActiveInHierarchy();
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();
    const std::optional<glm::vec3> euler = _localEuler;

    auto& siblings = SiblingList();
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));

    Scene& from = _owner->GetScene();
    Scene& to = parent ? parent->_owner->GetScene() : from;
    if (&to != &from) {
        std::vector<SceneObject*> subtree;
        _owner->VisitDepthFirst(true, [&](const SceneObject& o) {
            subtree.push_back(const_cast<SceneObject*>(&o));
            return true;
        });
        for (SceneObject* o : subtree) to.Adopt(from.Take(*o));
    }

    _parent = parent;
    _basisStale = true;
    SiblingList().push_back(this);
    ++g_hierarchyEpoch;

    if (keepWorld) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
        _localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
        if (!parent) _localEuler = euler;
    }
    Touch();

    const bool isActive = _owner->ActiveInHierarchy();
    if (wasActive != isActive)
        if (World* w = World::TryCurrent()) w->OnActivityChanged(*_owner, isActive);
}

int Transform::GetSiblingIndex() const {
    const auto& siblings = SiblingList();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& siblings = SiblingList();
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The size is read after the removal: among four siblings, index 9 is clamped to 3, the last
    // place. SetAsLastSibling relies on this when it passes the full count.
    const int clamped = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + clamped, this);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList().size()));
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    // An empty path gives this transform itself, and a trailing slash is ignored: "A/" finds the
    // same child as "A".
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* child : current->_children)
            if (child->_owner->name == head) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

// --- change tracking ------------------------------------------------------------------------

Transform::~Transform() {
    while (_watches) _watches->Stop();
}

std::uint64_t Transform::HierarchyEpoch() {
    return g_hierarchyEpoch;
}

void Transform::Touch() {
    ++_version;
    MarkWorldStale();
}

void Transform::MarkWorldStale() {
    // Several changes between two reads of the matrix therefore walk the subtree only once.
    if (_worldStale) return;
    _worldStale = true;
    ListWatches();
    for (Transform* child : _children) child->MarkWorldStale();
}

void Transform::ListWatches() {
    for (TransformWatch* w = _watches; w; w = w->_next) w->_list->Push(*w);
}

std::uint64_t Transform::WorldVersion() const {
    // Refreshes a stale matrix first, as the version number is assigned only by the rebuild.
    LocalToWorld();
    return _worldVersion;
}

// --- local placement ------------------------------------------------------------------------

void Transform::SetLocalPosition(glm::vec3 p) {
    _localPosition = p;
    Touch();
}

void Transform::SetLocalRotation(glm::quat q) {
    _localRotation = glm::normalize(q);
    _localEuler.reset();
    TouchBasis();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return _localEuler ? *_localEuler : QuatToEuler(_localRotation);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    _localRotation = EulerToQuat(degrees);
    _localEuler = degrees;
    TouchBasis();
}

void Transform::SetLocalScale(glm::vec3 s) {
    _localScale = s;
    TouchBasis();
}

// --- world placement ------------------------------------------------------------------------

const glm::mat4& Transform::LocalToWorld() const {
    if (!_worldStale) return _world;
    if (!_parent && !_basisStale) {  // a root that only moved: what the full build gives
        _world[3] = glm::vec4(_localPosition, 1.0f);
        _worldVersion = ++g_worldVersions;
        _worldStale = false;
        return _world;
    }
    // Rotation times scale with the translation set in: what translate * rotate * scale
    // gives, without the two full products.
    const glm::mat3 r = glm::mat3_cast(_localRotation);
    glm::mat4 local(1.0f);
    for (int i = 0; i < 3; ++i) local[i] = glm::vec4(r[i] * _localScale[i], 0.0f);
    local[3] = glm::vec4(_localPosition, 1.0f);
    _world = _parent ? _parent->LocalToWorld() * local : local;
    _worldVersion = ++g_worldVersions;
    _worldStale = false;
    _basisStale = false;
    return _world;
}

glm::vec3 Transform::ParentedPosition() const {
    return glm::vec3(_parent->LocalToWorld() * glm::vec4(_localPosition, 1.0f));
}

void Transform::SetPosition(glm::vec3 p) {
    if (!_parent)
        _localPosition = p;
    else if (!LocalPoint(_parent->LocalToWorld(), p, _localPosition) && !_unplacedReported) {
        _unplacedReported = true;
        Log::WarningAt(_owner,
                       "cannot be placed at ({}, {}, {}): the parent chain is scaled flat (or "
                       "not finite); kept at local ({}, {}, {}), the nearest it can reach",
                       p.x, p.y, p.z, _localPosition.x, _localPosition.y, _localPosition.z);
    }
    Touch();
}

glm::quat Transform::Rotation() const {
    return _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
}

void Transform::SetRotation(glm::quat q) {
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * q : q);
    _localEuler.reset();
    TouchBasis();
}

glm::vec3 Transform::EulerAngles() const {
    if (!_parent) return LocalEulerAngles();
    return QuatToEuler(Rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    // Only a root can keep the given angles for read-back; below a parent, SetRotation discards
    // them.
    if (!_parent) return SetLocalEulerAngles(degrees);
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    glm::vec3 local(0.0f);
    LocalPoint(LocalToWorld(), world, local);
    return local;
}

}  // namespace Engine
