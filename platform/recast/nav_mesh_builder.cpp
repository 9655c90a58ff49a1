// From the gathered ground to a Detour mesh: the Recast steps in order,
// one tile over the whole ground.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/recast/nav_mesh_impl.hpp"

namespace fd {

namespace {

// The query filter passes a polygon only when its flags share a bit with the filter's, so this
// must not be zero.
constexpr unsigned short kWalkFlag = 1;
// Detour takes no more than six corners per polygon.
constexpr int kVertsPerPoly = 6;

// Recast objects must go back through their own free calls; these deleters do that on every early
// return below.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

}  // namespace

// Slopes were judged when the areas were set, so ground that is all too steep counts as none.
// Empty geometry gives false too.
bool NavGeometry::hasWalkable() const {
    return std::any_of(areas.begin(), areas.end(), [](unsigned char a) { return a == RC_WALKABLE_AREA; });
}

// The caller owns the returned mesh and frees it with dtFreeNavMesh. `error` is written only on
// failure.
dtNavMesh* buildNavMesh(const NavGeometry& geo, const NavMeshSettings& s, std::string& error) {
    if (!geo.hasWalkable()) {
        error = "no walkable ground";
        return nullptr;
    }
    const int nverts = static_cast<int>(geo.verts.size() / 3);
    const int ntris = static_cast<int>(geo.tris.size() / 3);
    rcContext ctx(false);

    // Bounds of the walkable ground (obstacles only matter where it is).
    float bmin[3], bmax[3];
    rcCalcBounds(geo.verts.data(), nverts, bmin, bmax);
    // Head room above the highest vertex; perfectly flat ground would otherwise give bounds
    // without height.
    bmax[1] += s.agentHeight;
    const float extent = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]);
    // Cells grow on large ground to keep the grid within its limit: 600 across with a limit of
    // 1000 gives 0.6, even if 0.3 was asked. A limit under 16 counts as 16.
    const float cs = std::max(s.cellSize, extent / static_cast<float>(std::max(16, s.maxCellsPerSide)));
    const float ch = s.cellHeight;
    int w = 0, h = 0;
    rcCalcGridSize(bmin, bmax, cs, &w, &h);

    // Rounded against the agent: height and radius up, climb down. With cells 0.5 wide and 0.2
    // high, height 1.5 becomes 8, climb 0.5 becomes 2 and radius 0.6 becomes 2.
    const int walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
    const int walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / ch));
    const int walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));

    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, w, h, bmin, bmax, cs, ch)) {
        error = "the ground is too large to rasterise";
        return nullptr;
    }
    // Triangles marked unwalkable are rasterised as well, since they still fill space and limit
    // head room.
    if (!rcRasterizeTriangles(&ctx, geo.verts.data(), nverts, geo.tris.data(), geo.areas.data(), ntris, *solid,
                              walkableClimb)) {
        error = "rasterising the ground failed";
        return nullptr;
    }
    // This filter makes low kerbs walkable again, so it runs before the two that take walkable
    // spans away; later it could undo their work.
    rcFilterLowHangingWalkableObstacles(&ctx, walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, walkableHeight, walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, walkableHeight, walkableClimb, *solid, *chf)) {
        error = "compacting the ground failed";
        return nullptr;
    }
    // The compact field keeps no reference to the solid one, so its memory can go now.
    solid.reset();
    // Obstacles are cut out before the erosion, so the agent keeps its
    // radius from them as from any edge.
    for (const auto& ob : geo.obstacles)
        rcMarkConvexPolyArea(&ctx, ob.outline.data(), static_cast<int>(ob.outline.size() / 3), ob.bottom, ob.top,
                             RC_NULL_AREA, *chf);
    // Regions grow from the distance field, which must be measured after the erosion. The sizes 8
    // and 20 count cells: with 0.5 cells, an island under 2 square units is dropped.
    if (!rcErodeWalkableArea(&ctx, walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, 8, 20)) {
        error = "dividing the ground into regions failed";
        return nullptr;
    }
    std::unique_ptr<rcContourSet, ContourFree> cset(rcAllocContourSet());
    // Wall edges are split at 12 world units, given in cells: 24 when a cell is 0.5.
    if (!cset || !rcBuildContours(&ctx, *chf, 1.3f, static_cast<int>(12 / cs), *cset)) {
        error = "tracing the ground's outlines failed";
        return nullptr;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, kVertsPerPoly, *pmesh)) {
        error = "making polygons failed";
        return nullptr;
    }
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    // Heights are sampled from the compact field, which therefore has to live until here.
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cs * 6, ch, *dmesh)) {
        error = "making the height detail failed";
        return nullptr;
    }
    // The steps above succeed even when erosion and obstacles leave nothing, so the count is
    // checked.
    if (pmesh->npolys == 0) {
        error = "no ground is left to drive on (too small, too steep or covered by obstacles)";
        return nullptr;
    }
    // Detour stores vertex indexes in 16 bits.
    if (pmesh->nverts >= 0xffff) {
        error = "the ground has too many corners for one mesh";
        return nullptr;
    }
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    // Zeroed, so the fields not set below, such as off-mesh links and tile position, stay empty.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // World units here, unlike the cell counts Recast took above.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cs;
    params.ch = ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "packing the mesh failed";
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh owns the block once init succeeds; after a failure it is
    // still ours to free.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        error = "loading the mesh failed";
        return nullptr;
    }
    return mesh;
}

}  // namespace fd
