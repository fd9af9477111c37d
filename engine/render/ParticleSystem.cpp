/*
 * Moves particles on the CPU and measures the box around them. Awake or Play starts the clock, and
 * Update passes the frame's delta to Simulate, which ages and moves live particles before emitting
 * new ones through Emit and EmitOne. The renderer's bounds read the same particle list. Positions
 * are stored in the space chosen when a particle is emitted and are not converted if
 * simulationSpace changes later.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Random.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void ParticleSystem::Awake()
{
    if (playOnAwake) Play();
}

// Restarts the clock, carry and bursts only from a stopped state; on a paused system it just
// resumes where it was.
void ParticleSystem::Play()
{
    if (!m_Playing) {
        m_Time = 0.0f;
        m_EmitCarry = 0.0f;
        m_NextBurst = 0;
    }
    m_Playing = true;
    m_Paused = false;
}

void ParticleSystem::Stop(bool clear)
{
    m_Playing = false;
    m_Paused = false;
    if (clear) m_Particles.clear();
}

void ParticleSystem::Emit(int count)
{
    const int room = maxParticles - static_cast<int>(m_Particles.size());
    // The room is negative if maxParticles was lowered below the live count; the loop then runs
    // zero times.
    count = std::min(count, room);
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne()
{
    if (static_cast<int>(m_Particles.size()) >= maxParticles) return;
    Particle p;
    Vector3 local;
    Vector3 dir = Vector3::forward();
    switch (shapeType) {
    case ParticleSystemShapeType::Sphere: {
        const RandomPoint3 r = Random::insideUnitSphere();
        local = Vector3(r.x, r.y, r.z) * shapeRadius;
        // A point exactly at the centre has no direction to normalise, so it goes up.
        dir = local.sqrMagnitude() > 0.0f ? local.normalized() : Vector3::up();
        break;
    }
    case ParticleSystemShapeType::Cone: {
        const RandomPoint2 r = Random::insideUnitCircle();
        local = Vector3(r.x, r.y, 0.0f) * shapeRadius;
        // The offset in the circle also sets the tilt: at 45 degrees spread is 1, so a rim point
        // (1, 0) leaves along (1, 0, 1), while the centre goes straight ahead. The clamp to 89
        // keeps the tangent finite.
        const float spread = std::tan(Mathf::Clamp(shapeAngle, 0.0f, 89.0f) * Mathf::Deg2Rad);
        dir = Vector3(r.x * spread, r.y * spread, 1.0f).normalized();
        break;
    }
    case ParticleSystemShapeType::Box:
        local = Vector3((Random::value() - 0.5f) * shapeBoxSize.x, (Random::value() - 0.5f) * shapeBoxSize.y,
                        (Random::value() - 0.5f) * shapeBoxSize.z);
        break;
    }
    if (simulationSpace == ParticleSystemSimulationSpace::World && transform()) {
        p.position = transform()->TransformPoint(local);
        p.velocity = transform()->TransformDirection(dir) * startSpeed;
    } else {
        p.position = local;
        p.velocity = dir * startSpeed;
    }
    p.startColor = startColor;
    p.startSize = startSize;
    p.startLifetime = std::max(startLifetime, 1e-3f);
    p.remainingLifetime = p.startLifetime;
    m_Particles.push_back(p);
}

void ParticleSystem::Simulate(float dt)
{
    if (m_Paused || dt <= 0.0f) return;
    const Vector3 gravity = Vector3(0.0f, -9.81f, 0.0f) * gravityModifier;
    for (Particle& p : m_Particles) {
        p.remainingLifetime -= dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, which frees their room under maxParticles in the same
    // step.
    std::erase_if(m_Particles, [](const Particle& p) { return p.remainingLifetime <= 0.0f; });
    if (!m_Playing) return;

    m_Time += dt;
    m_EmitCarry += std::max(rateOverTime, 0.0f) * dt;
    // Beyond the particle limit the carry would only grow.
    m_EmitCarry = std::min(m_EmitCarry, static_cast<float>(std::max(maxParticles, 0)) + 1.0f);
    // Only whole particles are emitted and the fraction waits: rate 10 with dt 0.25 gives 2.5, so
    // 2 now and 0.5 carried over.
    const int n = static_cast<int>(m_EmitCarry);
    m_EmitCarry -= static_cast<float>(n);
    Emit(n);
    // Stops at the first burst that is still ahead, so bursts must be sorted by time.
    while (m_NextBurst < bursts.size() && bursts[m_NextBurst].time <= m_Time) {
        Emit(bursts[m_NextBurst].count);
        ++m_NextBurst;
    }
    if (m_Time >= duration) {
        if (loop) {
            // Keeps the overshoot: with duration 5, a clock of 5.1 becomes 0.1. The floor avoids a
            // zero divisor.
            m_Time = std::fmod(m_Time, std::max(duration, 1e-3f));
            m_NextBurst = 0;
        } else {
            m_Playing = false;
        }
    }
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

Bounds ParticleSystemRenderer::bounds() const
{
    const auto* ps = GetComponent<ParticleSystem>();
    const Vector3 origin = transform()->position();
    if (!ps || ps->particleCount() == 0) return Bounds(origin, Vector3::zero());
    const bool world = ps->simulationSpace == ParticleSystemSimulationSpace::World;
    Bounds b;
    bool first = true;
    for (const Particle& p : ps->GetParticles()) {
        const Vector3 at = world ? p.position : transform()->TransformPoint(p.position);
        const Bounds pb(at, Vector3::one() * p.startSize);
        // The first box replaces the default one, which would otherwise pull an unrelated point
        // into the result.
        if (first) b = pb;
        else b.Encapsulate(pb);
        first = false;
    }
    return b;
}

} // namespace Engine
