/*
 * Bakes navigation tiles from colliders with Recast and moves agents over them with Detour crowds.
 * A build collects the colliders, assigns them to the tiles they reach, fingerprints each tile and
 * rebuilds those that changed. Each update runs in three passes: place agents that are off the
 * mesh or were moved from outside, step the crowd of each surface, then write the results to the
 * transforms. The surface and agent lists are shared by all of this without locking, so calls must
 * not overlap between threads.
 */
#include "engine/navigation/NavSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/platform/Log.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine::detail {

namespace {

// Neither list owns its objects. RemoveSurface and RemoveAgent must run before an object dies,
// because each update dereferences the entries.
std::vector<NavMeshSurface*> g_Surfaces;
std::vector<NavMeshAgent*> g_Agents;
bool g_Installed = false;

// Sizes both the crowd and SurfaceData::agents, so a crowd index can be used directly as an index
// into agents.
constexpr int kMaxAgents = 1024;
// Poly references are 32 bits: 14 for the tile, 8 for the polygon, 10 for the salt.
constexpr int kMaxTiles = 16384;
// Matches the 8 polygon bits of a reference, 2^8 = 256; BuildTile refuses a tile with more.
constexpr int kMaxPolysPerTile = 256;
// Detour's own limit for vertices in a polygon; dtCreateNavMeshData fails above it.
constexpr int kMaxVertsPerPoly = 6;
// Set on each polygon and included by the query filter. Detour filters pass a polygon only if it
// shares a flag with them, so a polygon without it could not be found or walked.
constexpr unsigned short kWalkFlag = 1;

// Mixed units: cs, ch and tileWorld are world lengths, walkableHeight and walkableClimb count
// steps of ch, and walkableRadius, tileSize and border count cells of cs.
struct Settings {
    float cs = 0.0f;
    float ch = 0.0f;
    int walkableHeight = 0;
    int walkableClimb = 0;
    int walkableRadius = 0;
    int tileSize = 0;
    int border = 0;
    float tileWorld = 0.0f;
};

bool MakeSettings(const NavMeshSurface& s, Settings& out)
{
    const bool ok = std::isfinite(s.agentRadius) && s.agentRadius > 0.0f && std::isfinite(s.agentHeight)
        && s.agentHeight > 0.0f && std::isfinite(s.agentClimb) && s.agentClimb >= 0.0f && std::isfinite(s.agentSlope)
        && s.agentSlope > 0.0f && s.agentSlope < 90.0f && std::isfinite(s.voxelSize) && s.voxelSize >= 0.0f
        && s.tileSize >= 16 && s.tileSize <= 1024;
    if (!ok) {
        Log::Error("NavMeshSurface on '" + s.gameObject()->name
                   + "': agent size, slope, voxel size or tile size is out of range; nothing built");
        return false;
    }
    // The default radius 0.5 gives cs of about 0.167 and ch of about 0.083. Height 2 becomes 24
    // steps, climb 0.4 becomes floor(4.8) = 4 steps and the radius 3 cells. Height and radius
    // round up and climb rounds down, so rounding can only take walkable space away.
    out.cs = s.voxelSize > 0.0f ? s.voxelSize : s.agentRadius / 3.0f;
    out.ch = out.cs * 0.5f;
    out.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / out.ch));
    out.walkableClimb = static_cast<int>(std::floor(s.agentClimb / out.ch));
    out.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / out.cs));
    out.tileSize = s.tileSize;
    // A tile is baked with this many extra cells on each side. Erosion by the radius then sees the
    // walls of neighbouring tiles, and the edges of adjacent tiles meet.
    out.border = out.walkableRadius + 3;
    out.tileWorld = static_cast<float>(s.tileSize) * out.cs;
    return true;
}

struct Source {
    const Collider* collider;
    Bounds bounds;
};

// Looks up the hierarchy for an agent but stops at the first Rigidbody, which marks an object
// moving on its own. A crate with a Rigidbody parented to an agent is still baked, while an agent
// on the same object as the Rigidbody is found first and excludes it.
bool HasAgent(const GameObject* go)
{
    for (; go != nullptr; go = go->Parent()) {
        if (go->GetComponent<NavMeshAgent>() != nullptr) return true;
        if (go->GetComponent<Rigidbody>() != nullptr) return false;
    }
    return false;
}

std::vector<Source> CollectSources(const NavMeshSurface& s)
{
    std::vector<Source> out;
    const PhysicsWorld* world = PhysicsWorld::Existing();
    if (world == nullptr) return out;
    for (const Collider* c : world->Colliders()) {
        if (c->isTrigger() || dynamic_cast<const WheelCollider*>(c) != nullptr) continue;
        if (!LayerMask::Contains(s.layerMask, c->gameObject()->layer)) continue;
        if (HasAgent(c->gameObject())) continue;
        Bounds b = c->bounds();
        if (s.useBakeVolume) {
            const Vector3 lo = Vector3::Max(b.min(), {s.bakeVolume.min().x, b.min().y, s.bakeVolume.min().z});
            const Vector3 hi = Vector3::Min(b.max(), {s.bakeVolume.max().x, b.max().y, s.bakeVolume.max().z});
            if (lo.x > hi.x || lo.z > hi.z) continue;
            b.SetMinMax(lo, hi);
        }
        // Non-finite bounds would later be converted to int tile coordinates, which is undefined
        // in C++.
        if (!std::isfinite(b.center.x) || !std::isfinite(b.center.y) || !std::isfinite(b.center.z)
            || !std::isfinite(b.extents.x) || !std::isfinite(b.extents.y) || !std::isfinite(b.extents.z)) {
            continue;
        }
        out.push_back({c, b});
    }
    // Fingerprint mixes the sources in order, so a fixed order keeps a mere reshuffle of the
    // physics world's list from looking like a change.
    std::sort(out.begin(), out.end(), [](const Source& a, const Source& b) {
        return a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
    return out;
}

// Area that can influence a tile: its own square plus the border. With the default settings tile 0
// spans 0 to about 10.67 and its bounds run from about -1 to 11.67. The height is left practically
// open because tiles are divided only in x and z.
Bounds TileBounds(const Settings& st, int tx, int tz)
{
    const float pad = static_cast<float>(st.border) * st.cs;
    Bounds b;
    b.SetMinMax(Vector3(static_cast<float>(tx) * st.tileWorld - pad, -1e6f, static_cast<float>(tz) * st.tileWorld - pad),
                Vector3(static_cast<float>(tx + 1) * st.tileWorld + pad, 1e6f,
                        static_cast<float>(tz + 1) * st.tileWorld + pad));
    return b;
}

bool OverlapsXZ(const Bounds& a, const Bounds& b)
{
    return a.min().x <= b.max().x && a.max().x >= b.min().x && a.min().z <= b.max().z && a.max().z >= b.min().z;
}

// FNV-style, a word at a time: every tile is fingerprinted at each update.
void Mix(std::uint64_t& h, const void* data, std::size_t size)
{
    // Whole 8-byte words go first, then the remaining bytes singly; a 4-byte instance id takes
    // only the second loop. memcpy reads each word without needing aligned data.
    const auto* p = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + i, 8);
        h ^= word;
        h *= 1099511628211ull;
        // Multiplication carries differences only toward higher bits; the shift brings them back
        // down so that later words mix with them.
        h ^= h >> 29;
    }
    for (; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

// Names what a tile is made of: which colliders, their shapes and poses. 0 means nothing.
std::uint64_t Fingerprint(const std::vector<Source>& sources, const Bounds& tile)
{
    std::uint64_t h = 14695981039346656037ull;
    bool any = false;
    for (const Source& s : sources) {
        if (!OverlapsXZ(s.bounds, tile)) continue;
        any = true;
        const int id = s.collider->GetInstanceID();
        const std::uint64_t rev = s.collider->ShapeRevision();
        Mix(h, &id, sizeof id);
        Mix(h, &rev, sizeof rev);
        // The matrix is mixed bit for bit, so even a tiny change of position, rotation or scale
        // rebuilds the tiles that the collider reaches.
        const Matrix4x4& m = s.collider->transform()->localToWorldMatrix();
        Mix(h, m.m, sizeof m.m);
    }
    // 0 is reserved for a tile without sources, which Rebuild removes; a real hash that happens to
    // be 0 is moved to 1.
    return any ? (h == 0 ? 1 : h) : 0;
}

void Gather(const std::vector<Source>& sources, const Bounds& tile, std::vector<float>& verts, std::vector<int>& tris)
{
    std::vector<Vector3> v;
    std::vector<int> idx;
    // All sources append to the same two lists, so the indices of each must refer to positions in
    // the whole of v, not to its own first vertex.
    for (const Source& s : sources) {
        if (!OverlapsXZ(s.bounds, tile)) continue;
        if (const auto* terrain = dynamic_cast<const TerrainCollider*>(s.collider)) {
            terrain->AppendWorldTriangles(v, idx, tile);
        } else {
            s.collider->AppendWorldTriangles(v, idx);
        }
    }
    verts.resize(v.size() * 3);
    for (std::size_t i = 0; i < v.size(); ++i) {
        verts[i * 3] = v[i].x;
        verts[i * 3 + 1] = v[i].y;
        verts[i * 3 + 2] = v[i].z;
    }
    tris = std::move(idx);
}

// Recast voxelises surfaces only, so the inside of a closed shape would count as open air (and
// walkable floor could survive under a building part). Convex shapes are filled as solids.
bool IsSolid(const Collider* c)
{
    if (const auto* mesh = dynamic_cast<const MeshCollider*>(c)) return mesh->convex();
    return !c->IsConcave();
}

// Filling only matters where other geometry reaches into the solid below its top: the fill is
// unwalkable, so it can only take away floor that lies inside. A solid that is merely touched
// from above (a crate on a slab, the slab under it) rasterises the same either way.
bool HasGeometryInside(const Source& solid, const std::vector<Source>& sources, const Bounds& tile, float voxel)
{
    for (const Source& other : sources) {
        if (other.collider == solid.collider || !OverlapsXZ(other.bounds, tile)) continue;
        if (!OverlapsXZ(other.bounds, solid.bounds)) continue;
        // Take a slab whose top is at y = 0 and a crate on it from 0 to 1. For the slab, the
        // crate's bottom is not below its top by a voxel, so the slab is not filled. For the
        // crate, the slab's top reaches its bottom, so the crate is filled and the floor beneath
        // it is lost.
        if (other.bounds.min().y < solid.bounds.max().y - voxel && other.bounds.max().y >= solid.bounds.min().y - voxel) {
            return true;
        }
    }
    return false;
}

// Works out, for each grid cell, the lowest and highest point where the solid crosses the cell's
// centre line, and adds one unwalkable span between them. This holds for convex shapes, where
// everything between the two crossings is inside. It has to follow the rasterising, whose spans it
// merges with, and precede the filters, which judge the finished spans.
void FillSolids(rcContext& ctx, rcHeightfield& hf, const std::vector<Source>& sources, const Bounds& tile, int climb)
{
    std::vector<Vector3> v;
    std::vector<int> idx;
    std::vector<float> lows;
    std::vector<float> highs;
    for (const Source& src : sources) {
        if (!OverlapsXZ(src.bounds, tile) || !IsSolid(src.collider)) continue;
        if (!HasGeometryInside(src, sources, tile, hf.ch)) continue;
        v.clear();
        idx.clear();
        src.collider->AppendWorldTriangles(v, idx);
        if (idx.empty()) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor((src.bounds.min().x - hf.bmin[0]) / hf.cs)));
        const int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((src.bounds.max().x - hf.bmin[0]) / hf.cs)));
        const int z0 = std::max(0, static_cast<int>(std::floor((src.bounds.min().z - hf.bmin[2]) / hf.cs)));
        const int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((src.bounds.max().z - hf.bmin[2]) / hf.cs)));
        if (x1 < x0 || z1 < z0) continue;
        const int w = x1 - x0 + 1;
        const std::size_t cells = static_cast<std::size_t>(w) * static_cast<std::size_t>(z1 - z0 + 1);
        // Infinity and minus infinity mark a cell not yet crossed; a cell still in that state
        // later shows lo > hi and is skipped.
        lows.assign(cells, Mathf::Infinity);
        highs.assign(cells, Mathf::NegativeInfinity);
        // Where the vertical line through each cell centre crosses the shape's triangles: each
        // triangle visits only the cells under it, so walls (seen edge-on from above) cost nothing.
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const Vector3& a = v[static_cast<std::size_t>(idx[t])];
            const Vector3& b = v[static_cast<std::size_t>(idx[t + 1])];
            const Vector3& c = v[static_cast<std::size_t>(idx[t + 2])];
            // Twice the signed area of the triangle seen from above. Near zero the triangle is
            // vertical and has no single height per cell. Either sign will do, because the weights
            // are divided by the same d.
            const float d = (b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z);
            if (std::abs(d) < 1e-12f) continue;
            const float minX = std::min({a.x, b.x, c.x});
            const float maxX = std::max({a.x, b.x, c.x});
            const float minZ = std::min({a.z, b.z, c.z});
            const float maxZ = std::max({a.z, b.z, c.z});
            // Cells whose centre may lie inside, one cell of slack against rounding.
            const int tx0 = std::max(x0, static_cast<int>(std::floor((minX - hf.bmin[0]) / hf.cs - 0.5f)) - 1);
            const int tx1 = std::min(x1, static_cast<int>(std::ceil((maxX - hf.bmin[0]) / hf.cs - 0.5f)) + 1);
            const int tz0 = std::max(z0, static_cast<int>(std::floor((minZ - hf.bmin[2]) / hf.cs - 0.5f)) - 1);
            const int tz1 = std::min(z1, static_cast<int>(std::ceil((maxZ - hf.bmin[2]) / hf.cs - 0.5f)) + 1);
            // The barycentric weights are linear in the cell centre: step them along each row.
            const float inv = 1.0f / d;
            const float uStepX = (c.z - a.z) * inv * hf.cs;
            const float wStepX = -(b.z - a.z) * inv * hf.cs;
            const float px0 = hf.bmin[0] + (static_cast<float>(tx0) + 0.5f) * hf.cs;
            for (int z = tz0; z <= tz1; ++z) {
                const float pz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * hf.cs;
                // The point is a + u * (b - a) + wgt * (c - a) in x and z. With a = (0, 0), b =
                // (4, 0) and c = (0, 4), d is 16 and the centre (1, 1) gets u = 4 / 16 = 0.25 and
                // wgt = 0.25. Corner heights 0, 2 and 4 then give y = 0.5 + 1 = 1.5.
                float u = ((px0 - a.x) * (c.z - a.z) - (c.x - a.x) * (pz - a.z)) * inv;
                float wgt = ((b.x - a.x) * (pz - a.z) - (px0 - a.x) * (b.z - a.z)) * inv;
                float* rowLows = &lows[static_cast<std::size_t>(z - z0) * static_cast<std::size_t>(w)];
                float* rowHighs = &highs[static_cast<std::size_t>(z - z0) * static_cast<std::size_t>(w)];
                for (int x = tx0; x <= tx1; ++x, u += uStepX, wgt += wStepX) {
                    if (u < 0.0f || wgt < 0.0f || u + wgt > 1.0f) continue;
                    const float y = a.y + u * (b.y - a.y) + wgt * (c.y - a.y);
                    const std::size_t cell = static_cast<std::size_t>(x - x0);
                    rowLows[cell] = std::min(rowLows[cell], y);
                    rowHighs[cell] = std::max(rowHighs[cell], y);
                }
            }
        }
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                const std::size_t cell = static_cast<std::size_t>(z - z0) * static_cast<std::size_t>(w)
                    + static_cast<std::size_t>(x - x0);
                const float lo = lows[cell];
                const float hi = highs[cell];
                if (lo > hi) continue;
                // The low end rounds down and the high end up so the span covers the solid. With a
                // base of 0 and ch of 0.5, 0.7 to 1.6 becomes steps 1 to 4. The clamp keeps both
                // ends within what a Recast span can store.
                const int smin = std::clamp(static_cast<int>(std::floor((lo - hf.bmin[1]) / hf.ch)), 0, RC_SPAN_MAX_HEIGHT);
                const int smax = std::clamp(static_cast<int>(std::ceil((hi - hf.bmin[1]) / hf.ch)), 0, RC_SPAN_MAX_HEIGHT);
                if (smax <= smin) continue;
                // rcAddSpan merges overlapping spans and keeps the higher area id when their tops
                // differ by no more than climb. The solid's own walkable top therefore stays
                // walkable, while a floor deeper inside is swallowed by the unwalkable fill.
                rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                          RC_NULL_AREA, climb);
            }
        }
    }
}

// Owns the intermediate Recast objects of one tile, so each early return in BuildTile frees them.
// Copying is deleted because two owners would free the same pointers.
struct Heightfield {
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    Heightfield() = default;
    Heightfield(const Heightfield&) = delete;
    Heightfield& operator=(const Heightfield&) = delete;
    ~Heightfield()
    {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

void RemoveTile(SurfaceData& d, int tx, int tz)
{
    // A reference of 0 means there is no tile here. The null outputs leave the tile data with the
    // mesh, which frees it because it was added with DT_TILE_FREE_DATA.
    if (const dtTileRef ref = d.mesh->getTileRefAt(tx, tz, 0)) d.mesh->removeTile(ref, nullptr, nullptr);
}

// Runs the Recast pipeline over one tile and swaps the result into the mesh.
bool BuildTile(SurfaceData& d, const NavMeshSurface& s, const Settings& st, int tx, int tz,
               const std::vector<Source>& sources)
{
    // The old tile goes first, since addTile refuses an occupied place. An early return below
    // therefore leaves this square without a mesh.
    RemoveTile(d, tx, tz);
    const Bounds tile = TileBounds(st, tx, tz);
    std::vector<float> verts;
    std::vector<int> tris;
    Gather(sources, tile, verts, tris);
    const int nv = static_cast<int>(verts.size() / 3);
    const int nt = static_cast<int>(tris.size() / 3);
    // Colliders may reach the tile's bounds without giving any triangles; an empty tile is a valid
    // result.
    if (nt == 0) return true;

    // The height range comes from the vertices, not from the tile's open bounds: 2,000,000 units
    // at a ch of 0.083 would need millions of steps, while a Recast span stores at most 8191.
    float bmin[3] = {tile.min().x, Mathf::Infinity, tile.min().z};
    float bmax[3] = {tile.max().x, Mathf::NegativeInfinity, tile.max().z};
    for (int i = 0; i < nv; ++i) {
        bmin[1] = std::min(bmin[1], verts[static_cast<std::size_t>(i * 3 + 1)]);
        bmax[1] = std::max(bmax[1], verts[static_cast<std::size_t>(i * 3 + 1)]);
    }
    bmax[1] += s.agentHeight;
    // The default settings give 64 + 2 * 6 = 76 cells on each side.
    const int size = st.tileSize + st.border * 2;

    rcContext ctx(false);
    Heightfield h;
    if (!rcCreateHeightfield(&ctx, *h.hf, size, size, bmin, bmax, st.cs, st.ch)) return false;
    // 0 is Recast's null area; the next call raises only triangles flatter than agentSlope to
    // walkable.
    std::vector<unsigned char> areas(static_cast<std::size_t>(nt), 0);
    rcMarkWalkableTriangles(&ctx, s.agentSlope, verts.data(), nv, tris.data(), nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *h.hf, st.walkableClimb)) {
        return false;
    }
    FillSolids(ctx, *h.hf, sources, tile, st.walkableClimb);
    // The order counts. The first filter makes low steps beside walkable ground walkable again,
    // and the ledge filter must run after it or its removals would be undone. The last one drops
    // spans with too little headroom.
    rcFilterLowHangingWalkableObstacles(&ctx, st.walkableClimb, *h.hf);
    rcFilterLedgeSpans(&ctx, st.walkableHeight, st.walkableClimb, *h.hf);
    rcFilterWalkableLowHeightSpans(&ctx, st.walkableHeight, *h.hf);
    if (!rcBuildCompactHeightfield(&ctx, st.walkableHeight, st.walkableClimb, *h.hf, *h.chf)) return false;
    // Shrinks the floor by the agent's radius, so that an agent whose centre follows the mesh edge
    // does not overlap the wall.
    if (!rcErodeWalkableArea(&ctx, st.walkableRadius, *h.chf)) return false;
    if (!rcBuildDistanceField(&ctx, *h.chf)) return false;
    // Border cells receive no walkable region, so polygons cover only the tile proper. Isolated
    // regions below 64 cells are dropped, and regions below 400 cells are merged into neighbours
    // where possible.
    if (!rcBuildRegions(&ctx, *h.chf, st.border, 8 * 8, 20 * 20)) return false;
    // Edges along walls are split at about 12 world units, which is 72 cells at the default cell
    // size. No contours at all simply means nothing walkable was left.
    if (!rcBuildContours(&ctx, *h.chf, 1.3f, static_cast<int>(12.0f / st.cs), *h.cset)) return false;
    if (h.cset->nconts == 0) return true;
    if (!rcBuildPolyMesh(&ctx, *h.cset, kMaxVertsPerPoly, *h.pmesh)) return false;
    if (!rcBuildPolyMeshDetail(&ctx, *h.pmesh, *h.chf, st.cs * 6.0f, st.ch, *h.dmesh)) return false;
    if (h.pmesh->npolys == 0) return true;
    if (h.pmesh->npolys > kMaxPolysPerTile) {
        Log::Error(fmt::format("NavMeshSurface on '{}': tile ({}, {}) has {} polygons, more than {}; lower tileSize",
                               s.gameObject()->name, tx, tz, h.pmesh->npolys, kMaxPolysPerTile));
        return false;
    }
    for (int i = 0; i < h.pmesh->npolys; ++i) {
        h.pmesh->flags[i] = kWalkFlag;
        // Recast's walkable id becomes area 0, the one area that NavMesh's masks test with bit 0.
        if (h.pmesh->areas[i] == RC_WALKABLE_AREA) h.pmesh->areas[i] = 0;
    }

    dtNavMeshCreateParams p;
    std::memset(&p, 0, sizeof p);
    p.verts = h.pmesh->verts;
    p.vertCount = h.pmesh->nverts;
    p.polys = h.pmesh->polys;
    p.polyAreas = h.pmesh->areas;
    p.polyFlags = h.pmesh->flags;
    p.polyCount = h.pmesh->npolys;
    p.nvp = h.pmesh->nvp;
    p.detailMeshes = h.dmesh->meshes;
    p.detailVerts = h.dmesh->verts;
    p.detailVertsCount = h.dmesh->nverts;
    p.detailTris = h.dmesh->tris;
    p.detailTriCount = h.dmesh->ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentClimb;
    p.tileX = tx;
    // Detour's tile y is this code's z; RemoveTile looks tiles up with the same pairing.
    p.tileY = tz;
    p.tileLayer = 0;
    rcVcopy(p.bmin, h.pmesh->bmin);
    rcVcopy(p.bmax, h.pmesh->bmax);
    p.cs = st.cs;
    p.ch = st.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&p, &data, &dataSize)) return false;
    // DT_TILE_FREE_DATA passes the buffer to the mesh only when addTile succeeds; on failure it
    // still belongs to this function and is freed here.
    if (dtStatusFailed(d.mesh->addTile(data, dataSize, DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(data);
        return false;
    }
    return true;
}

Vector3 FromArray(const float* v) { return Vector3(v[0], v[1], v[2]); }

// Exactly equal: the math types' == allows a small difference.
bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
bool IsZero(const float* v) { return v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f; }

// The full parameter set for a new crowd agent. The radius multiples, 8 and 30, also stand in
// NavMeshAgent::PushParams and must be changed in both, or an agent would behave differently after
// its first setter call.
dtCrowdAgentParams ParamsOf(const NavMeshAgent& a)
{
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof p);
    p.radius = a.radius();
    p.height = a.height();
    p.maxAcceleration = a.acceleration();
    p.maxSpeed = a.isStopped() ? 0.0f : a.speed();
    p.collisionQueryRange = a.radius() * 8.0f;
    p.pathOptimizationRange = a.radius() * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO
        | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2.0f;
    return p;
}

} // namespace

void NavSystem::Install()
{
    // The listener is added once and stays; a second one would step each crowd twice per frame.
    if (g_Installed) return;
    g_Installed = true;
    Runtime::onAnimatorUpdate.AddListener([](float dt) { Update(dt); });
}

const std::vector<NavMeshSurface*>& NavSystem::Surfaces() { return g_Surfaces; }

void NavSystem::AddSurface(NavMeshSurface* s)
{
    Install();
    // OnEnable and BuildNavMesh can both list the same surface, so duplicates are filtered; a
    // double entry would update its crowd twice.
    if (std::find(g_Surfaces.begin(), g_Surfaces.end(), s) == g_Surfaces.end()) g_Surfaces.push_back(s);
}

void NavSystem::RemoveSurface(NavMeshSurface* s)
{
    if (SurfaceData* d = s->m_Data.get()) {
        // Iterates over a copy because Unplace clears slots in the original. The agents stay in
        // g_Agents, so the next update tries to place them on another surface.
        auto agents = d->agents;
        for (NavMeshAgent* a : agents) {
            if (a != nullptr) Unplace(*a);
        }
    }
    std::erase(g_Surfaces, s);
}

void NavSystem::AddAgent(NavMeshAgent* a)
{
    Install();
    if (std::find(g_Agents.begin(), g_Agents.end(), a) == g_Agents.end()) g_Agents.push_back(a);
    // Registered even if no mesh is near: PreUpdate tries the placement again at each update.
    a->m_Registered = true;
    Place(*a, a->transform()->position());
}

void NavSystem::RemoveAgent(NavMeshAgent* a)
{
    Unplace(*a);
    a->m_Registered = false;
    std::erase(g_Agents, a);
}

bool NavSystem::Build(NavMeshSurface& s)
{
    Settings st;
    if (!MakeSettings(s, st)) return false;
    SurfaceData* existing = s.m_Data.get();
    // A changed voxel or tile size makes a new grid; otherwise tiles are swapped in place.
    if (existing != nullptr && (existing->cellSize != st.cs || existing->tileWorld != st.tileWorld)) {
        // RemoveData frees the object that existing points to, hence the reset below. It also
        // unplaces the agents, which find the new mesh at the next update.
        s.RemoveData();
        existing = nullptr;
    }
    if (existing == nullptr) {
        // Assembled in a local pointer and handed to the surface only when complete, so a failed
        // init leaves no half-built data behind.
        auto d = std::make_unique<SurfaceData>();
        d->mesh.reset(dtAllocNavMesh());
        dtNavMeshParams params;
        std::memset(&params, 0, sizeof params);
        params.tileWidth = st.tileWorld;
        params.tileHeight = st.tileWorld;
        params.maxTiles = kMaxTiles;
        params.maxPolys = kMaxPolysPerTile;
        if (!d->mesh || dtStatusFailed(d->mesh->init(&params))) {
            Log::Error("NavMeshSurface on '" + s.gameObject()->name + "': the navigation mesh could not be created");
            return false;
        }
        d->query.reset(dtAllocNavMeshQuery());
        d->crowd.reset(dtAllocCrowd());
        // The query may use up to 2048 search nodes. The crowd is set up for agents up to twice
        // the surface's agent radius, and at least 1.
        if (dtStatusFailed(d->query->init(d->mesh.get(), 2048))
            || !d->crowd->init(kMaxAgents, std::max(2.0f * s.agentRadius, 1.0f), d->mesh.get())) {
            Log::Error("NavMeshSurface on '" + s.gameObject()->name + "': the navigation query could not be created");
            return false;
        }
        // Avoidance sampling is most of a crowd update; a medium grid steers well enough.
        dtObstacleAvoidanceParams avoid = *d->crowd->getObstacleAvoidanceParams(0);
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = 5;
        avoid.adaptiveRings = 2;
        avoid.adaptiveDepth = 1;
        for (int i = 0; i < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++i) d->crowd->setObstacleAvoidanceParams(i, &avoid);
        d->filter.setIncludeFlags(kWalkFlag);
        d->filter.setExcludeFlags(0);
        d->tileWorld = st.tileWorld;
        d->cellSize = st.cs;
        d->cellHeight = st.ch;
        d->agents.assign(kMaxAgents, nullptr);
        s.m_Data = std::move(d);
    }
    // Passing true rebuilds unchanged tiles as well. The result of Build speaks for the settings
    // and the mesh, not for single tiles, whose failures Rebuild logs.
    Rebuild(s, true);
    return true;
}

// Compares each tile's new fingerprint with the one stored in d.tiles and bakes only where they
// differ, or everywhere when all is set. Returns the number of tiles built or removed.
int NavSystem::Rebuild(NavMeshSurface& s, bool all)
{
    Settings st;
    if (!MakeSettings(s, st) || !s.m_Data) return 0;
    SurfaceData& d = *s.m_Data;
    const std::vector<Source> sources = CollectSources(s);
    // The sources reaching into each tile (border included), and every tile that had some before.
    std::map<std::pair<int, int>, std::vector<Source>> perTile;
    const float pad = static_cast<float>(st.border) * st.cs;
    for (const Source& src : sources) {
        // The pad lists a source in neighbours whose border it touches. With tiles of 10.67 and a
        // pad of 1, a source from x = 10 to 11 covers floor(9 / 10.67) = 0 to floor(12 / 10.67) =
        // 1, so both tiles see it.
        const int x0 = static_cast<int>(std::floor((src.bounds.min().x - pad) / st.tileWorld));
        const int x1 = static_cast<int>(std::floor((src.bounds.max().x + pad) / st.tileWorld));
        const int z0 = static_cast<int>(std::floor((src.bounds.min().z - pad) / st.tileWorld));
        const int z1 = static_cast<int>(std::floor((src.bounds.max().z + pad) / st.tileWorld));
        // The product is formed in 64 bits because a very wide source could overflow int.
        if (static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1) > kMaxTiles) {
            Log::Error("NavMeshSurface on '" + s.gameObject()->name + "': '" + src.collider->gameObject()->name
                       + "' spans more tiles than a surface holds; raise voxelSize or tileSize");
            continue;
        }
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) perTile[std::make_pair(x, z)].push_back(src);
        }
    }
    // Tiles that had sources before but have none now get an empty list here, so the loop below
    // reaches them and removes their mesh.
    for (const auto& [key, hash] : d.tiles) perTile.try_emplace(key);
    int rebuilt = 0;
    std::map<std::pair<int, int>, std::uint64_t> next;
    for (auto& [key, here] : perTile) {
        const std::uint64_t fp = Fingerprint(here, TileBounds(st, key.first, key.second));
        auto old = d.tiles.find(key);
        const bool same = old != d.tiles.end() && old->second == fp;
        if (!all && same) {
            next.emplace(key, fp);
            continue;
        }
        if (fp == 0) {
            RemoveTile(d, key.first, key.second);
            // Only a tile that was known before counts as a change.
            if (old != d.tiles.end()) ++rebuilt;
            continue;
        }
        if (static_cast<int>(next.size()) >= kMaxTiles) {
            Log::Error("NavMeshSurface on '" + s.gameObject()->name + "': more tiles than a surface holds; the rest are left out");
            break;
        }
        if (!BuildTile(d, s, st, key.first, key.second, here)) {
            Log::Error(fmt::format("NavMeshSurface on '{}': tile ({}, {}) failed to build", s.gameObject()->name,
                                   key.first, key.second));
        }
        ++rebuilt;
        next.emplace(key, fp);
    }
    d.tiles = std::move(next);
    // Update compares this counter with the last value it saw and lets no agent rest right after a
    // change.
    if (rebuilt > 0) ++d.rebuilds;
    return rebuilt;
}

// Asks each listed surface for its closest polygon within the box and keeps the overall closest.
// Surfaces at equal distance resolve to the one listed first. On false the output arguments have
// not been touched.
bool NavSystem::Nearest(const Vector3& p, const Vector3& halfExtents, NavMeshSurface*& surface, dtPolyRef& ref,
                        Vector3& point)
{
    float best = Mathf::Infinity;
    const float center[3] = {p.x, p.y, p.z};
    const float ext[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    for (NavMeshSurface* s : g_Surfaces) {
        SurfaceData* d = s->m_Data.get();
        if (d == nullptr || d->tiles.empty()) continue;
        dtPolyRef r = 0;
        float nearest[3];
        // A query that finds nothing in the box can still report success, so a zero reference has
        // to be checked as well.
        if (dtStatusFailed(d->query->findNearestPoly(center, ext, &d->filter, &r, nearest)) || r == 0) continue;
        const Vector3 q = FromArray(nearest);
        const float dist = (q - p).sqrMagnitude();
        if (dist < best) {
            best = dist;
            surface = s;
            ref = r;
            point = q;
        }
    }
    return best < Mathf::Infinity;
}

// Puts the agent into the crowd of the nearest surface and links the two in both directions:
// d.agents maps the crowd index to the agent, while m_Surface and m_Index lead back. An agent
// already placed gives up its old slot and target first, and stays unplaced if this fails.
bool NavSystem::Place(NavMeshAgent& a, const Vector3& position)
{
    if (a.m_Index >= 0) Unplace(a);
    NavMeshSurface* surface = nullptr;
    dtPolyRef ref = 0;
    Vector3 point;
    // The defaults search 1 unit sideways and 2 up and down, far less than SetDestination allows:
    // an agent must really stand near the mesh.
    const float reach = std::max(a.radius() * 2.0f, 1.0f);
    if (!Nearest(position, Vector3(reach, a.height(), reach), surface, ref, point)) return false;
    SurfaceData& d = *surface->m_Data;
    const dtCrowdAgentParams params = ParamsOf(a);
    const float pos[3] = {point.x, point.y, point.z};
    const int idx = d.crowd->addAgent(pos, &params);
    if (idx < 0) {
        Log::Error("NavMeshAgent on '" + a.gameObject()->name + "': the crowd is full");
        return false;
    }
    d.agents[static_cast<std::size_t>(idx)] = &a;
    a.m_Surface = surface;
    a.m_Index = idx;
    a.m_StillLastUpdate = false;
    if (a.updatePosition) a.transform()->SetPosition(point);
    a.m_Written = point;
    // Read after the write above, so that PreUpdate does not take this move for one made from
    // outside.
    a.m_SyncedVersion = a.transform()->ChangeVersion();
    return true;
}

void NavSystem::Unplace(NavMeshAgent& a)
{
    if (a.m_Index >= 0) {
        // The surface or its data may already be gone; the agent's own fields are reset in either
        // case, so calling this on an unplaced agent does no more than that.
        if (NavMeshSurface* s = a.m_Surface.Get(); s != nullptr && s->m_Data) {
            s->m_Data->crowd->removeAgent(a.m_Index);
            s->m_Data->agents[static_cast<std::size_t>(a.m_Index)] = nullptr;
        }
    }
    a.m_Index = -1;
    a.m_Surface = nullptr;
    a.m_Moving = false;
}

void NavSystem::PreUpdate(NavMeshAgent& a)
{
    if (a.m_Index < 0) {
        if (!g_Surfaces.empty()) Place(a, a.transform()->position());
        return;
    }
    const Transform* t = a.transform();
    // Comparing versions is the cheap test that spares untouched agents the position check.
    if (t->ChangeVersion() == a.m_SyncedVersion) return;
    a.m_SyncedVersion = t->ChangeVersion();
    // Turns and shifts under 0.01 keep the crowd slot. The version was stored above, so the same
    // change is not examined again.
    if (Vector3::Distance(t->position(), a.m_Written) < 0.01f) return;
    // Moved from outside: take the agent along, keeping its destination.
    const bool moving = a.m_Moving;
    // Unplace inside Place clears m_Moving, so the order to move is saved here and issued again
    // afterwards.
    const Vector3 target = a.m_Destination;
    const bool keep = a.updatePosition;
    // Keeps Place from writing the snapped point to the transform; PostUpdate writes the position
    // once after the crowd has moved.
    a.updatePosition = false;
    Place(a, t->position());
    a.updatePosition = keep;
    if (moving && a.m_Index >= 0) a.SetDestination(target);
}

void NavSystem::PostUpdate(NavMeshAgent& a, float dt)
{
    SurfaceData& d = *a.m_Surface->m_Data;
    const dtCrowdAgent* ag = d.crowd->getAgent(a.m_Index);
    if (ag == nullptr || !ag->active) return;
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {
        // The mesh under it went away (a rebuilt tile): off the mesh until it can be placed again.
        Unplace(a);
        return;
    }
    const Vector3 pos = FromArray(ag->npos);
    // m_Before was taken just before the crowd's step. Only an agent that neither moved nor has
    // any velocity becomes a candidate for sitting out the next update.
    a.m_StillLastUpdate = Same(pos, a.m_Before) && IsZero(ag->vel);
    Transform* t = a.transform();
    // An agent standing still is not written, and a moving one once: a write marks its whole
    // hierarchy moved, and the physics then syncs every collider under it again.
    const bool move = a.updatePosition && !Same(pos, t->position());
    bool turn = false;
    Quaternion turned;
    if (a.updateRotation) {
        // The vertical part is dropped so the agent stays upright on slopes. The test on the
        // squared length means speeds up to 0.1 do not turn it, since the direction is unsteady
        // that close to rest.
        const Vector3 v(ag->vel[0], 0.0f, ag->vel[2]);
        if (v.sqrMagnitude() > 0.01f) {
            const Quaternion current = t->rotation();
            // At the default 120 degrees per second, a frame of 0.02 s turns it by at most 2.4
            // degrees.
            turned = Quaternion::RotateTowards(current, Quaternion::LookRotation(v), a.angularSpeed() * dt);
            turn = !Same(turned, current);
        }
    }
    if (move && turn) t->SetPositionAndRotation(pos, turned);
    else if (move) t->SetPosition(pos);
    else if (turn) t->SetRotation(turned);
    a.m_Written = pos;
    // Taken after the writes, for the same reason as in Place.
    a.m_SyncedVersion = t->ChangeVersion();
    if (a.m_Moving && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0) {
        const float remaining = a.remainingDistance();
        const bool endInSight = (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
        // The path's end must be among the known corners, because otherwise part of the distance
        // is only a straight-line estimate. The floor of 0.05 lets an agent with stopping distance
        // 0 arrive without hitting the point exactly.
        if (endInSight && remaining <= std::max(a.stoppingDistance(), 0.05f)) {
            // With its target gone the agent brakes to a halt and can later sit out updates;
            // m_Remaining keeps the distance for remainingDistance().
            d.crowd->resetMoveTarget(a.m_Index);
            a.m_Moving = false;
            a.m_Remaining = remaining;
        }
    } else if (a.m_Moving && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        Log::Warning("NavMeshAgent on '" + a.gameObject()->name + "': no path to the destination");
        a.m_Moving = false;
        a.m_Remaining = 0.0f;
    }
}

namespace {
bool g_SitOut = true;
int g_SatOut = 0;
} // namespace

// The crowd's update leaves an agent exactly as it was when the agent has no target, stands still
// (it did not move in its last update either) on a valid polygon and nothing near it can set it
// moving: no agent close enough to push it, and no agent that goes through the update close
// enough to steer round it or be steered round. Whoever goes through the update wakes the
// standers near it, and they in turn the standers near them. The rest sit the update out: the
// crowd skips agents marked inactive. Answers their crowd indices; each must be marked active
// again right after the update (the crowd takes inactive slots for new agents).
void NavSystem::SitOut(SurfaceData& d, std::vector<int>& out)
{
    out.clear();
    dtCrowd& crowd = *d.crowd;
    struct Entry {
        int index;
        bool still;   // may sit out, as far as the agent itself goes
        bool awake;
        float x, z, radius, range;
    };
    // Every frame: the buffers are kept.
    static std::vector<Entry> entries;
    static std::vector<int> cellOf, starts, fill, order, wake;
    entries.clear();
    float reach = 0.0f;
    // Counts the agents that could rest. With fewer than 16, or fewer than an eighth of all, the
    // function returns with out empty and everyone is updated: 200 agents need at least 25.
    std::size_t stills = 0;
    float minX = Mathf::Infinity, minZ = Mathf::Infinity, maxX = -Mathf::Infinity, maxZ = -Mathf::Infinity;
    for (std::size_t i = 0; i < d.agents.size(); ++i) {
        NavMeshAgent* a = d.agents[i];
        if (a == nullptr) continue;
        const dtCrowdAgent* ag = crowd.getAgent(static_cast<int>(i));
        if (ag == nullptr || !ag->active) continue;
        // Recorded for each active agent before any early return, since PostUpdate compares
        // against it whether or not the agent rests.
        a->m_Before = FromArray(ag->npos);
        const bool still = a->m_StillLastUpdate && ag->state == DT_CROWDAGENT_STATE_WALKING
            && ag->targetState == DT_CROWDAGENT_TARGET_NONE && IsZero(ag->vel) && IsZero(ag->dvel) && IsZero(ag->nvel)
            && d.mesh->isValidPolyRef(ag->corridor.getFirstPoly());
        stills += still ? 1 : 0;
        const float x = ag->npos[0], z = ag->npos[2];
        entries.push_back({static_cast<int>(i), still, !still, x, z, ag->params.radius, ag->params.collisionQueryRange});
        // The widest distance at which any two agents can matter to each other. The grid cells
        // must be no smaller, or looking at the nine nearest cells would miss neighbours.
        reach = std::max(reach, std::max(ag->params.collisionQueryRange, 2.0f * ag->params.radius));
        minX = std::min(minX, x);
        minZ = std::min(minZ, z);
        maxX = std::max(maxX, x);
        maxZ = std::max(maxZ, z);
    }
    // Sorting out who may rest costs about as much as a few agents' updates: not worth it for a
    // handful.
    if (stills < std::max<std::size_t>(16, entries.size() / 8)) return;

    // A margin over the crowd's own distances, so that nothing at their edge is missed.
    constexpr float kMargin = 0.5f;
    // Agents in a grid of cells at least that reach wide (wider when the agents are spread far),
    // counted into place: each agent meets only the agents of the nine cells round it.
    float cell = std::max(reach + kMargin, 1.0f);
    const float spanX = maxX - minX, spanZ = maxZ - minZ;
    const float most = 4.0f * static_cast<float>(entries.size()) + 1024.0f;
    // Limits the grid's memory when agents are far apart: 100 agents allow about 4 * 100 + 1024 =
    // 1424 cells, and beyond that the cells are widened. Wider cells only add candidates and lose
    // none.
    if ((spanX / cell + 1.0f) * (spanZ / cell + 1.0f) > most) cell = std::sqrt((spanX + 1.0f) * (spanZ + 1.0f) / most) + cell;
    const int nx = static_cast<int>(spanX / cell) + 1, nz = static_cast<int>(spanZ / cell) + 1;
    const std::size_t n = entries.size();
    cellOf.resize(n);
    // A counting sort with one extra slot: the agents of cell c end up in order from starts[c] up
    // to, but not including, starts[c + 1]. Cells holding 2, 0 and 1 agents give starts of 0, 2,
    // 2, 3.
    starts.assign(static_cast<std::size_t>(nx * nz) + 1, 0);
    order.resize(n);
    auto column = [&](float x) { return std::min(nx - 1, static_cast<int>((x - minX) / cell)); };
    auto row = [&](float z) { return std::min(nz - 1, static_cast<int>((z - minZ) / cell)); };
    for (std::size_t k = 0; k < n; ++k) {
        cellOf[k] = row(entries[k].z) * nx + column(entries[k].x);
        ++starts[static_cast<std::size_t>(cellOf[k]) + 1];
    }
    for (std::size_t c = 1; c < starts.size(); ++c) starts[c] += starts[c - 1];
    // A separate write cursor per cell, so that starts keeps its boundaries for the lookups below.
    fill.assign(starts.begin(), starts.end() - 1);
    for (std::size_t k = 0; k < n; ++k) order[static_cast<std::size_t>(fill[static_cast<std::size_t>(cellOf[k])]++)] = static_cast<int>(k);
    // Visits the other agents in the nine cells round agent k. The callback returns true to end
    // the search early, or false to see the next one.
    auto around = [&](std::size_t k, auto&& near) {
        const int cx = cellOf[k] % nx, cz = cellOf[k] / nx;
        for (int z = std::max(0, cz - 1); z <= std::min(nz - 1, cz + 1); ++z) {
            for (int x = std::max(0, cx - 1); x <= std::min(nx - 1, cx + 1); ++x) {
                const auto c = static_cast<std::size_t>(z * nx + x);
                for (int at = starts[c]; at < starts[c + 1]; ++at) {
                    const auto o = static_cast<std::size_t>(order[static_cast<std::size_t>(at)]);
                    if (o != k && near(o)) return;
                }
            }
        }
    };
    auto distanceSq = [](const Entry& a, const Entry& b) { return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z); };
    auto steers = [&](const Entry& a, const Entry& b) {
        const float r = std::max(a.range, b.range) + kMargin;
        return distanceSq(a, b) < r * r;
    };
    wake.clear();
    for (std::size_t k = 0; k < n; ++k) {
        Entry& e = entries[k];
        if (!e.still) continue;
        around(k, [&](std::size_t o) {
            const Entry& other = entries[o];
            const float touch = e.radius + other.radius + kMargin;
            // Close enough to push, any neighbour wakes a stander, even another stander. At
            // steering range only one that goes through the update anyway does so here.
            if (distanceSq(e, other) < touch * touch || (!other.still && steers(e, other))) {
                e.awake = true;
                wake.push_back(static_cast<int>(k));
                return true;
            }
            return false;
        });
    }
    // Spreads waking from stander to stander. With a range of 4 the limit is 4.5: a mover at 0
    // wakes a stander at 3 but not one at 6, which the stander at 3 then wakes. awake is set
    // before pushing, so each agent enters the list at most once and the loop ends.
    while (!wake.empty()) {
        const auto k = static_cast<std::size_t>(wake.back());
        wake.pop_back();
        around(k, [&](std::size_t o) {
            Entry& other = entries[o];
            if (!other.awake && steers(entries[k], other)) {
                other.awake = true;
                wake.push_back(static_cast<int>(o));
            }
            return false;
        });
    }
    for (const Entry& e : entries) {
        if (!e.awake) out.push_back(e.index);
    }
    // From here until Update sets the flags back, these slots look free to the crowd, so no agent
    // may be added in between.
    for (int i : out) crowd.getEditableAgent(i)->active = false;
}

void NavSystem::SetSitOut(bool on) { g_SitOut = on; }

// An update that returns early, with no time passed or no agents, leaves the count of the one
// before.
int NavSystem::SatOutLastUpdate() { return g_SatOut; }

void NavSystem::Update(float dt)
{
    // Written as a negation so that a NaN dt is refused too.
    if (!(dt > 0.0f) || g_Agents.empty()) return;
    // A copy, so the loop stays valid if the list of agents changes while it runs.
    auto agents = g_Agents;
    for (NavMeshAgent* a : agents) {
        if (a->isActiveAndEnabled()) PreUpdate(*a);
    }
    std::vector<int> resting;
    g_SatOut = 0;
    for (NavMeshSurface* s : g_Surfaces) {
        SurfaceData* d = s->m_Data.get();
        if (d == nullptr) continue;
        // Right after tiles were rebuilt every agent goes through the update: the crowd checks
        // its polygons and nearby walls then.
        if (g_SitOut && d->rebuilds == d->rebuildsSeen) {
            SitOut(*d, resting);
        } else {
            // Nobody rests in this branch, so the list left by the previous surface must be
            // emptied, and m_Before is recorded here in place of SitOut.
            resting.clear();
            for (NavMeshAgent* a : d->agents) {
                if (a != nullptr) a->m_Before = FromArray(d->crowd->getAgent(a->m_Index)->npos);
            }
        }
        d->rebuildsSeen = d->rebuilds;
        d->crowd->update(dt, nullptr);
        for (int i : resting) d->crowd->getEditableAgent(i)->active = true;
        g_SatOut += static_cast<int>(resting.size());
    }
    agents = g_Agents;
    for (NavMeshAgent* a : agents) {
        // Agents that found no mesh have no crowd entry to read from, so their transforms are left
        // alone.
        if (a->m_Index >= 0 && a->m_Surface.Get() != nullptr) PostUpdate(*a, dt);
    }
}

} // namespace Engine::detail
