#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace Engine {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Sphere, Cone, Box };

struct Particle {
    Vector3 position;
    Vector3 velocity;
    Color startColor = Color::white();
    float startSize = 1.0f;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
};

// A simple CPU particle system: emission over time and in bursts from a sphere, cone or box,
// gravity, and camera-facing quads fading out over their life.
class ParticleSystem : public Behaviour {
    QV_COMPONENT(ParticleSystem)
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other) = default;

    struct Burst {
        float time = 0.0f;
        int count = 0;
    };

    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::white();
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float shapeRadius = 1.0f;
    float shapeAngle = 25.0f;
    Vector3 shapeBoxSize{1.0f, 1.0f, 1.0f};
    bool fadeOut = true;

    void Play();
    // Stops emitting; live particles finish unless clear is set.
    void Stop(bool clear = false);
    void Pause() { m_Paused = true; }
    void Clear() { m_Particles.clear(); }
    void Emit(int count);
    // Advances by this much time (what Update does with the frame's delta).
    void Simulate(float dt);

    bool isPlaying() const { return m_Playing && !m_Paused; }
    bool isEmitting() const { return m_Playing && !m_Paused; }
    bool isStopped() const { return !m_Playing && m_Particles.empty(); }
    int particleCount() const { return static_cast<int>(m_Particles.size()); }
    float time() const { return m_Time; }
    const std::vector<Particle>& GetParticles() const { return m_Particles; }

    void Awake() override;
    void Update() override;

private:
    void EmitOne();

    std::vector<Particle> m_Particles;
    bool m_Playing = false;
    bool m_Paused = false;
    float m_Time = 0.0f;
    float m_EmitCarry = 0.0f;
    std::size_t m_NextBurst = 0;
};

// Draws the particles of the ParticleSystem on the same object.
class ParticleSystemRenderer : public Renderer {
    QV_COMPONENT(ParticleSystemRenderer)
public:
    ParticleSystemRenderer() = default;
    ParticleSystemRenderer(const ParticleSystemRenderer& other) = default;
    Bounds bounds() const override;
    DrawKind drawKind() const override { return DrawKind::Particles; }
};

} // namespace Engine
