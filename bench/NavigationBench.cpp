/*
 * Times two navigation jobs, moving a crowd of 500 agents and rebuilding one tile after a crate
 * moves, each once through the engine and once on Recast and Detour directly. Both sides use the
 * same yard layout, the same crate positions and the same random seed, so a pair of results can be
 * compared. On the raw side, boxes are turned into triangles, each tile is built from the boxes
 * that overlap it, and the crowd then walks on the finished mesh. The scene must be complete
 * before the bake, and setup stays outside the timed loops.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace Engine;

namespace {

// A 100 m floor with a few rows of crates, baked.
NavMeshSurface* MakeBakedYard()
{
    // The slab is 1 m thick and centred at -0.5, so its top lies at y = 0 and it reaches 50 m from
    // the origin each way.
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->SetSize(Vector3(100, 1, 100));
    for (int i = 0; i < 60; ++i) {
        GameObject* crate = GameObject::Create("Crate");
        // Ten columns 9 m apart and six rows 14 m apart. Crate 23 has column 3 and row 2, so it
        // stands at x = 27 - 40 = -13 and z = 28 - 35 = -7. The height 0.75 is half the crate's
        // 1.5, which rests it on the floor.
        crate->transform()->SetPosition(Vector3(static_cast<float>(i % 10) * 9.0f - 40.0f, 0.75f,
                                                static_cast<float>(i / 10) * 14.0f - 35.0f));
        crate->AddComponent<BoxCollider>()->SetSize(Vector3(3, 1.5f, 2));
    }
    auto* surface = GameObject::Create("Surface")->AddComponent<NavMeshSurface>();
    // The bake comes last because it has to see the ground and all the crates.
    surface->BuildNavMesh();
    return surface;
}

// Stays 5 m inside the edge of the floor. Both crowd benchmarks draw their spots here, so they use
// up random numbers in the same pattern.
Vector3 RandomSpot() { return Vector3(Random::Range(-45.0f, 45.0f), 0.0f, Random::Range(-45.0f, 45.0f)); }

void BM_CrowdUpdate500Agents(benchmark::State& state)
{
    Runtime::Shutdown();
    Physics::Reset();
    MakeBakedYard();
    // The raw crowd benchmark uses the same seed. There too, all starting spots are drawn first
    // and all destinations after them; mixing the two loops would give the agents other routes.
    Random::InitState(3);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 500; ++i) {
        GameObject* go = GameObject::Create("Agent");
        go->transform()->SetPosition(RandomSpot());
        agents.push_back(go->AddComponent<NavMeshAgent>());
    }
    int placed = 0;
    for (NavMeshAgent* a : agents) {
        placed += a->isOnNavMesh() ? 1 : 0;
        // Called for agents that found no mesh as well, so each agent uses one random spot whether
        // or not it was placed.
        a->SetDestination(RandomSpot());
    }
    int frame = 0;
    for (auto _ : state) {
        detail::NavSystem::Update(1.0f / 60.0f);
        // Every 30 frames, half a simulated second, idle agents get a new goal, so the crowd does
        // not come to a standstill in a long run. The clock is paused, as handing out goals is not
        // part of the update being measured.
        if (++frame % 30 == 0) {
            state.PauseTiming();
            for (NavMeshAgent* a : agents) {
                // An agent whose path is still being worked out is left alone; a new goal would
                // discard that request.
                if (a->isOnNavMesh() && !a->hasPath() && !a->pathPending()) a->SetDestination(RandomSpot());
            }
            state.ResumeTiming();
        }
    }
    // Reports the agents that really stood on the mesh, which can be fewer than the 500 created.
    state.counters["agents"] = placed;
    Runtime::Shutdown();
    Physics::Reset();
}
BENCHMARK(BM_CrowdUpdate500Agents)->Unit(benchmark::kMillisecond);

// ---- the same scenes built with Recast/Detour directly ----

// The settings a default surface and agent come to: agent radius 0.5, height 2, climb 0.4, slope 45,
// voxels of a third of the radius, tiles of 64 voxels.
struct RawSettings {
    // The fields are initialised in the order they are declared, and later ones use earlier ones,
    // so the order matters. The cell size is about 0.167 and the cell height about 0.083. That
    // makes the walkable height 24 cells, the climb 4 (4.8 rounded down), the radius 3, the border
    // 6 and a tile about 10.67 m wide.
    float cs = 0.5f / 3.0f;
    float ch = cs * 0.5f;
    int walkableHeight = static_cast<int>(std::ceil(2.0f / ch));
    int walkableClimb = static_cast<int>(std::floor(0.4f / ch));
    int walkableRadius = static_cast<int>(std::ceil(0.5f / cs));
    int tileSize = 64;
    int border = walkableRadius + 3;
    float tileWorld = static_cast<float>(tileSize) * cs;
};

// An axis-aligned box as twelve outward-facing triangles.
struct RawBox {
    // Kept beside the corners because Append needs it to tell the outside of a face from the
    // inside.
    std::array<float, 3> centre{};
    std::array<float, 3> half{};
    std::array<float, 8 * 3> verts{};
    float minX = 0, maxX = 0, minZ = 0, maxZ = 0;

    RawBox(float x, float y, float z, float sx, float sy, float sz) { Set(x, y, z, sx, sy, sz); }

    // Recomputes the corners and the bounds together, so a box can be moved in place and its tile
    // built again.
    void Set(float x, float y, float z, float sx, float sy, float sz)
    {
        centre = {x, y, z};
        half = {sx * 0.5f, sy * 0.5f, sz * 0.5f};
        for (int i = 0; i < 8; ++i) {
            // The bits of the corner number choose the sides: bit 0 for x, bit 1 for y, bit 2 for
            // z. Corner 5 (binary 101) is at +x, -y, +z.
            verts[static_cast<std::size_t>(i * 3)] = x + (i & 1 ? half[0] : -half[0]);
            verts[static_cast<std::size_t>(i * 3 + 1)] = y + (i & 2 ? half[1] : -half[1]);
            verts[static_cast<std::size_t>(i * 3 + 2)] = z + (i & 4 ? half[2] : -half[2]);
        }
        // Only x and z are kept, because tiles divide the ground plane and not the height.
        minX = x - half[0];
        maxX = x + half[0];
        minZ = z - half[2];
        maxZ = z + half[2];
    }

    void Append(std::vector<float>& v, std::vector<int>& t) const
    {
        // Each face names its corners in order around its edge, so cutting from the first to the
        // third gives two triangles that cover it. The winding differs between faces and is put
        // right in add.
        static constexpr int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        // Taken before the corners are inserted, so the indices point at this box's own vertices:
        // the second box in a list starts at 8.
        const int base = static_cast<int>(v.size() / 3);
        v.insert(v.end(), verts.begin(), verts.end());
        auto add = [&](int a, int b, int c) {
            const float* pa = &verts[static_cast<std::size_t>(a * 3)];
            const float* pb = &verts[static_cast<std::size_t>(b * 3)];
            const float* pc = &verts[static_cast<std::size_t>(c * 3)];
            float e0[3], e1[3], n[3];
            rcVsub(e0, pb, pa);
            rcVsub(e1, pc, pa);
            rcVcross(n, e0, e1);
            float out[3] = {(pa[0] + pb[0] + pc[0]) / 3.0f - centre[0], (pa[1] + pb[1] + pc[1]) / 3.0f - centre[1],
                            (pa[2] + pb[2] + pc[2]) / 3.0f - centre[2]};
            // A normal that points towards the centre means the triangle faces inward, and
            // swapping two corners turns it round. Corners 0, 1, 3 of the -z face give a normal
            // along +z, so they are swapped. Recast judges slope by the normal's upward part, so a
            // top face wound the wrong way would not be walkable.
            if (rcVdot(n, out) < 0.0f) std::swap(b, c);
            t.insert(t.end(), {base + a, base + b, base + c});
        };
        for (const auto& f : faces) {
            add(f[0], f[1], f[2]);
            add(f[0], f[2], f[3]);
        }
    }
};

// Owns the Detour mesh, its query object and the list of boxes the tiles are built from. Changing
// a box has no effect on the mesh until BuildTile runs for the tiles it touches.
struct RawNavMesh {
    RawSettings st;
    std::vector<RawBox> boxes;
    dtNavMesh* mesh = dtAllocNavMesh();
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    rcContext ctx{false};

    RawNavMesh()
    {
        dtNavMeshParams params;
        // The zeroed origin puts the corner of tile (0, 0) at the world origin, which the floor
        // divisions by tileWorld depend on.
        std::memset(&params, 0, sizeof params);
        params.tileWidth = st.tileWorld;
        params.tileHeight = st.tileWorld;
        // These limits take 14 bits for tiles and 8 for polygons. With 32-bit references that
        // leaves 10 bits for the salt, the fewest Detour accepts, so neither limit can be doubled
        // alone.
        params.maxTiles = 16384;
        params.maxPolys = 256;
        mesh->init(&params);
        query->init(mesh, 2048);
    }
    ~RawNavMesh()
    {
        // The query refers to the mesh, so it goes first.
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(mesh);
    }
    // A copy would free the same mesh and query a second time.
    RawNavMesh(const RawNavMesh&) = delete;
    RawNavMesh& operator=(const RawNavMesh&) = delete;

    // The yard of MakeBakedYard.
    void AddYard()
    {
        boxes.emplace_back(0.0f, -0.5f, 0.0f, 100.0f, 1.0f, 100.0f);
        for (int i = 0; i < 60; ++i) {
            boxes.emplace_back(static_cast<float>(i % 10) * 9.0f - 40.0f, 0.75f, static_cast<float>(i / 10) * 14.0f - 35.0f,
                               3.0f, 1.5f, 2.0f);
        }
    }

    void BuildAll()
    {
        const float pad = static_cast<float>(st.border) * st.cs;
        float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
        for (const RawBox& b : boxes) {
            minX = std::min(minX, b.minX);
            maxX = std::max(maxX, b.maxX);
            minZ = std::min(minZ, b.minZ);
            maxZ = std::max(maxZ, b.maxZ);
        }
        // The floor reaches 50 m and the pad adds 1 m, so the range is floor(-51 / 10.67) = -5 to
        // floor(51 / 10.67) = 4 on each axis: 100 tiles. A plain cast would round negative values
        // towards zero and lose the outer row.
        const int x0 = static_cast<int>(std::floor((minX - pad) / st.tileWorld));
        const int x1 = static_cast<int>(std::floor((maxX + pad) / st.tileWorld));
        const int z0 = static_cast<int>(std::floor((minZ - pad) / st.tileWorld));
        const int z1 = static_cast<int>(std::floor((maxZ + pad) / st.tileWorld));
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) BuildTile(x, z);
        }
    }

    // The usual Recast tile pipeline, then the tile swapped into the mesh.
    bool BuildTile(int tx, int tz)
    {
        // Detour refuses a tile where one already stands, so the old one has to go first. If the
        // build then fails or finds no geometry, the place stays empty.
        if (const dtTileRef ref = mesh->getTileRefAt(tx, tz, 0)) mesh->removeTile(ref, nullptr, nullptr);
        const float pad = static_cast<float>(st.border) * st.cs;
        // The pad lets the tile see geometry just over its edge, so that erosion and regions agree
        // with the neighbouring tiles. The height range starts inverted and is fitted to the
        // vertices below.
        float bmin[3] = {static_cast<float>(tx) * st.tileWorld - pad, 1e30f, static_cast<float>(tz) * st.tileWorld - pad};
        float bmax[3] = {static_cast<float>(tx + 1) * st.tileWorld + pad, -1e30f,
                         static_cast<float>(tz + 1) * st.tileWorld + pad};
        std::vector<float> verts;
        std::vector<int> tris;
        for (const RawBox& b : boxes) {
            if (b.minX <= bmax[0] && b.maxX >= bmin[0] && b.minZ <= bmax[2] && b.maxZ >= bmin[2]) b.Append(verts, tris);
        }
        const int nv = static_cast<int>(verts.size() / 3);
        const int nt = static_cast<int>(tris.size() / 3);
        // No geometry is a valid result and not a failure; returning here also comes before
        // anything that must be freed.
        if (nt == 0) return true;
        for (int i = 0; i < nv; ++i) {
            bmin[1] = std::min(bmin[1], verts[static_cast<std::size_t>(i * 3 + 1)]);
            bmax[1] = std::max(bmax[1], verts[static_cast<std::size_t>(i * 3 + 1)]);
        }
        bmax[1] += 2.0f;
        // 64 cells plus a border of 6 on both sides is 76, which matches the padded width of about
        // 12.67 m.
        const int size = st.tileSize + st.border * 2;
        rcHeightfield* hf = rcAllocHeightfield();
        rcCompactHeightfield* chf = rcAllocCompactHeightfield();
        rcContourSet* cset = rcAllocContourSet();
        rcPolyMesh* pmesh = rcAllocPolyMesh();
        rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
        bool ok = rcCreateHeightfield(&ctx, *hf, size, size, bmin, bmax, st.cs, st.ch);
        // Must start at zero, the unwalkable area: the marking step sets the triangles that are
        // flat enough and leaves the others as they are.
        std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
        if (ok) {
            rcMarkWalkableTriangles(&ctx, 45.0f, verts.data(), nv, tris.data(), nt, areas.data());
            ok = rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *hf, st.walkableClimb);
        }
        if (ok) {
            // The order matters: this filter can make spans walkable again, while the two after it
            // only take walkable spans away.
            rcFilterLowHangingWalkableObstacles(&ctx, st.walkableClimb, *hf);
            rcFilterLedgeSpans(&ctx, st.walkableHeight, st.walkableClimb, *hf);
            rcFilterWalkableLowHeightSpans(&ctx, st.walkableHeight, *hf);
            // Each stage reads the result of the one before, and the chain stops at the first
            // failure. Erosion comes before the regions so that agent centres keep their radius of
            // 3 cells from walls. Geometry that yields no contour or polygon counts as a failure,
            // unlike a tile without geometry.
            ok = rcBuildCompactHeightfield(&ctx, st.walkableHeight, st.walkableClimb, *hf, *chf)
                && rcErodeWalkableArea(&ctx, st.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf)
                && rcBuildRegions(&ctx, *chf, st.border, 8 * 8, 20 * 20)
                && rcBuildContours(&ctx, *chf, 1.3f, static_cast<int>(12.0f / st.cs), *cset) && cset->nconts > 0
                && rcBuildPolyMesh(&ctx, *cset, 6, *pmesh)
                && rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, st.cs * 6.0f, st.ch, *dmesh) && pmesh->npolys > 0;
        }
        if (ok) {
            for (int i = 0; i < pmesh->npolys; ++i) {
                // Query filters pass over polygons without flags; the crowd benchmark's filter
                // includes this bit.
                pmesh->flags[i] = 1;
                if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
            }
            dtNavMeshCreateParams p;
            std::memset(&p, 0, sizeof p);
            p.verts = pmesh->verts;
            p.vertCount = pmesh->nverts;
            p.polys = pmesh->polys;
            p.polyAreas = pmesh->areas;
            p.polyFlags = pmesh->flags;
            p.polyCount = pmesh->npolys;
            p.nvp = pmesh->nvp;
            p.detailMeshes = dmesh->meshes;
            p.detailVerts = dmesh->verts;
            p.detailVertsCount = dmesh->nverts;
            p.detailTris = dmesh->tris;
            p.detailTriCount = dmesh->ntris;
            // These three are in metres, unlike the cell counts in RawSettings.
            p.walkableHeight = 2.0f;
            p.walkableRadius = 0.5f;
            p.walkableClimb = 0.4f;
            p.tileX = tx;
            p.tileY = tz;
            // The bounds come from the polygon mesh, where the border has already been taken off,
            // and not from the padded bmin and bmax.
            rcVcopy(p.bmin, pmesh->bmin);
            rcVcopy(p.bmax, pmesh->bmax);
            p.cs = st.cs;
            p.ch = st.ch;
            p.buildBvTree = true;
            unsigned char* data = nullptr;
            int dataSize = 0;
            ok = dtCreateNavMeshData(&p, &data, &dataSize);
            // With DT_TILE_FREE_DATA the mesh owns the data once the tile is added. When adding
            // fails, ownership stays here and the data must be freed.
            if (ok && dtStatusFailed(mesh->addTile(data, dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                ok = false;
            }
        }
        // Reached on success and on failure. The tile data holds its own copy, so the working
        // meshes can go.
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
        return ok;
    }
};

void BM_CrowdUpdate500Agents_Raw(benchmark::State& state)
{
    RawNavMesh nav;
    nav.AddYard();
    nav.BuildAll();
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(1024, 1.0f, nav.mesh);
    // Starts from the crowd's own defaults, changes four values and writes the result to every
    // slot, so it applies whichever slot an agent names.
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 1;
    for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i) crowd->setObstacleAvoidanceParams(i, &avoid);
    dtQueryFilter filter;
    filter.setIncludeFlags(1);
    filter.setExcludeFlags(0);
    dtCrowdAgentParams params;
    std::memset(&params, 0, sizeof params);
    params.radius = 0.5f;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 3.5f;
    // Both ranges are multiples of the 0.5 m radius: 4 m for neighbours and 15 m for path
    // shortcuts.
    params.collisionQueryRange = 0.5f * 8.0f;
    params.pathOptimizationRange = 0.5f * 30.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO
        | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.separationWeight = 2.0f;

    struct Agent {
        // -1 marks an agent that got no place in the crowd; the later loops skip it.
        int index = -1;
        bool moving = false;
        std::array<float, 3> target{};
        std::array<float, 3> position{};
    };
    Random::InitState(3);
    std::vector<Agent> agents(500);
    int placed = 0;
    for (Agent& a : agents) {
        const Vector3 p = RandomSpot();
        const float at[3] = {p.x, p.y, p.z};
        const float ext[3] = {1.0f, 2.0f, 1.0f};
        dtPolyRef ref = 0;
        float nearest[3];
        // The search can succeed without finding a polygon, in which case the reference is 0, so
        // both are checked.
        if (dtStatusSucceed(nav.query->findNearestPoly(at, ext, &filter, &ref, nearest)) && ref != 0) {
            a.index = crowd->addAgent(nearest, &params);
            placed += a.index >= 0 ? 1 : 0;
        }
    }
    auto setDestination = [&](Agent& a) {
        // Drawn before the index check, so an unplaced agent still uses up its spot and the agents
        // after it keep theirs.
        const Vector3 p = RandomSpot();
        if (a.index < 0) return;
        const float at[3] = {p.x, p.y, p.z};
        const float ext[3] = {2.0f, 4.0f, 2.0f};
        dtPolyRef ref = 0;
        float nearest[3];
        if (dtStatusFailed(nav.query->findNearestPoly(at, ext, &filter, &ref, nearest)) || ref == 0) return;
        if (!crowd->requestMoveTarget(a.index, ref, nearest)) return;
        a.target = {nearest[0], nearest[1], nearest[2]};
        a.moving = true;
    };
    for (Agent& a : agents) setDestination(a);
    int frame = 0;
    for (auto _ : state) {
        crowd->update(1.0f / 60.0f, nullptr);
        // What a game reads back each frame: where each agent is, and whether it has arrived.
        for (Agent& a : agents) {
            if (a.index < 0) continue;
            const dtCrowdAgent* ag = crowd->getAgent(a.index);
            a.position = {ag->npos[0], ag->npos[1], ag->npos[2]};
            if (!a.moving) continue;
            // The crowd holds only the next few corners of a path. Their length is the whole
            // remaining distance only when the last one carries the end flag; without this test an
            // agent could seem to arrive at a bend.
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0
                && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0) {
                float remaining = 0.0f;
                const float* from = ag->npos;
                for (int i = 0; i < ag->ncorners; ++i) {
                    // Adds up the legs from the agent through each corner: a corner 3 m away and
                    // an end 4 m beyond it give 7 m.
                    remaining += rcSqrt(rcVdistSqr(from, &ag->cornerVerts[i * 3]));
                    from = &ag->cornerVerts[i * 3];
                }
                if (remaining <= 0.05f) {
                    // Drops the target, so the agent stops steering towards it and gets a new one
                    // at the next 30-frame pass.
                    crowd->resetMoveTarget(a.index);
                    a.moving = false;
                }
            } else if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
                a.moving = false;
            }
        }
        benchmark::DoNotOptimize(agents.data());
        if (++frame % 30 == 0) {
            state.PauseTiming();
            for (Agent& a : agents) {
                if (a.index < 0) continue;
                const unsigned char s = crowd->getAgent(a.index)->targetState;
                const bool pending = s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE
                    || s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
                const bool path = s == DT_CROWDAGENT_TARGET_VALID;
                // Gives a new goal to agents that have arrived or failed, and leaves those with a
                // valid or pending path alone.
                if (!(a.moving && (path || pending))) setDestination(a);
            }
            state.ResumeTiming();
        }
    }
    state.counters["agents"] = placed;
    // Freed while nav, whose mesh the crowd uses, is still alive.
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_CrowdUpdate500Agents_Raw)->Unit(benchmark::kMillisecond);

void BM_NavMeshTileRebuild(benchmark::State& state)
{
    Runtime::Shutdown();
    Physics::Reset();
    NavMeshSurface* surface = MakeBakedYard();
    // A crate in the middle of one tile, nudged back and forth.
    GameObject* crate = GameObject::Create("Moved");
    crate->transform()->SetPosition(Vector3(5.0f, 0.5f, 5.0f));
    crate->AddComponent<BoxCollider>();
    // Brings the new crate into the mesh before the timing, so the loop measures only its moves.
    surface->UpdateNavMesh();
    int rebuilt = 0;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        // Alternates between two places so that each iteration has a real change to process. A 1 m
        // crate covers x from 4.5 to 6.1 at most, well inside the tile from 0 to 10.67 and clear
        // of its neighbours' 1 m borders.
        crate->transform()->SetPosition(Vector3(flip ? 5.6f : 5.0f, 0.5f, 5.0f));
        rebuilt = surface->UpdateNavMesh();
    }
    state.counters["tiles"] = rebuilt;
    state.counters["tileCount"] = surface->tileCount();
    Runtime::Shutdown();
    Physics::Reset();
}
BENCHMARK(BM_NavMeshTileRebuild)->Unit(benchmark::kMillisecond);

void BM_NavMeshTileRebuild_Raw(benchmark::State& state)
{
    RawNavMesh nav;
    nav.AddYard();
    nav.boxes.emplace_back(5.0f, 0.5f, 5.0f, 1.0f, 1.0f, 1.0f);
    nav.BuildAll();
    // The crate was added last, so it is the back element. The reference holds only while no more
    // boxes are added.
    RawBox& crate = nav.boxes.back();
    // The crate stays inside one tile, so that tile is the one to rebuild.
    const int tx = static_cast<int>(std::floor(5.0f / nav.st.tileWorld));
    const int tz = static_cast<int>(std::floor(5.0f / nav.st.tileWorld));
    bool flip = false;
    bool ok = true;
    for (auto _ : state) {
        flip = !flip;
        crate.Set(flip ? 5.6f : 5.0f, 0.5f, 5.0f, 1.0f, 1.0f, 1.0f);
        // BuildTile stands before ok so that it still runs after an earlier failure; the other way
        // round, the rest of the loop would time nothing.
        ok = nav.BuildTile(tx, tz) && ok;
    }
    if (!ok) state.SkipWithError("a tile failed to build");
    state.counters["tiles"] = 1;
}
BENCHMARK(BM_NavMeshTileRebuild_Raw)->Unit(benchmark::kMillisecond);

} // namespace
