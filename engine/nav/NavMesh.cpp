/*
 * Turns the marked scene geometry into a tiled Detour mesh with a crowd on it, then answers point
 * and path queries against that mesh. A bake collects triangles and obstacle footprints, derives
 * the tile grid from them, takes the tiles from the cache or builds them on worker threads, and
 * assembles the mesh, query and crowd in that order. All of it works on the single World returned
 * by W(). Marking the mesh dirty only sets a flag; the next Step or Ready call does the bake, so
 * queries go through Ready before they touch the mesh. Heights from the voxelized mesh are
 * corrected afterwards against an index of the original walkable triangles.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/nav/BakeCache.h"
#include "engine/nav/NavInternal.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshGeometry.h"

namespace engine {

// No range check happens here; Sanitized replaces bad values when a bake starts.
void NavMeshBuildSettings::Fields(FieldVisitor& v) {
  v("cellSize", cellSize);
  v("cellHeight", cellHeight);
  v("agentRadius", agentRadius);
  v("agentHeight", agentHeight);
  v("agentClimb", agentClimb);
  v("agentMaxSlope", agentMaxSlope);
  v("minRegionArea", minRegionArea);
  v("tileSize", tileSize);
}

// Counts height differences too, as the distances are in 3D. Starting at 1 makes a path of no or
// one corner give 0 without computing size() - 1, which would wrap on an empty vector.
float NavMeshPath::Length() const {
  float len = 0;
  for (size_t i = 1; i < corners.size(); ++i) len += glm::distance(corners[i - 1], corners[i]);
  return len;
}

namespace nav {

// A function-local static is constructed on the first call, so the order of static initialization
// between source files does not matter.
World& W() {
  static World w;
  return w;
}

// Lists each triangle, by its index in tris, in every grid cell that its bounding box touches on x
// and z, so Height has to search just one cell. Empty input leaves w at 0, which Height takes as
// no ground; FreeMesh clears the index that way.
void GroundIndex::Build(std::vector<Tri> walkable) {
  tris = std::move(walkable);
  cells.clear();
  w = h = 0;
  if (tris.empty()) return;
  // The bounds start inverted so that the first vertex sets both. The y of these Vec2 values holds
  // world z.
  Vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (auto& t : tris)
    for (const Vec3* p : {&t.a, &t.b, &t.c}) {
      lo = glm::min(lo, Vec2(p->x, p->z));
      hi = glm::max(hi, Vec2(p->x, p->z));
    }
  origin = lo;
  // Keep the grid small for huge levels.
  cell = std::max(4.0f, std::max(hi.x - lo.x, hi.y - lo.y) / 256.0f);
  // The extra cell keeps the far edge inside the grid: 100 m at 4 m per cell gives w = 26, and
  // 2048 m raises the cell to 8 m and gives w = 257.
  w = static_cast<int>((hi.x - lo.x) / cell) + 1;
  h = static_cast<int>((hi.y - lo.y) / cell) + 1;
  cells.assign(static_cast<size_t>(w * h), {});
  for (size_t i = 0; i < tris.size(); ++i) {
    auto& t = tris[i];
    float x0 = std::min({t.a.x, t.b.x, t.c.x}), x1 = std::max({t.a.x, t.b.x, t.c.x});
    float z0 = std::min({t.a.z, t.b.z, t.c.z}), z1 = std::max({t.a.z, t.b.z, t.c.z});
    int cx0 = std::clamp(static_cast<int>((x0 - origin.x) / cell), 0, w - 1);
    int cx1 = std::clamp(static_cast<int>((x1 - origin.x) / cell), 0, w - 1);
    int cz0 = std::clamp(static_cast<int>((z0 - origin.y) / cell), 0, h - 1);
    int cz1 = std::clamp(static_cast<int>((z1 - origin.y) / cell), 0, h - 1);
    for (int z = cz0; z <= cz1; ++z)
      for (int x = cx0; x <= cx1; ++x) cells[static_cast<size_t>(z * w + x)].push_back(int(i));
  }
}

// Solves for the point's barycentric coordinates in each triangle seen from above, then
// interpolates the height from them. y is written only when a triangle matches.
bool GroundIndex::Height(float x, float z, float lo, float hi, float& y) const {
  if (w == 0) return false;
  // floor rather than a plain cast: a cast turns -0.5 into 0 and would accept a point just outside
  // the grid, while floor gives -1 and the check below rejects it.
  int cx = static_cast<int>(std::floor((x - origin.x) / cell));
  int cz = static_cast<int>(std::floor((z - origin.y) / cell));
  if (cx < 0 || cz < 0 || cx >= w || cz >= h) return false;
  bool found = false;
  constexpr float eps = 1e-4f;
  for (int i : cells[static_cast<size_t>(cz * w + cx)]) {
    const Tri& t = tris[static_cast<size_t>(i)];
    float v0x = t.b.x - t.a.x, v0z = t.b.z - t.a.z;
    float v1x = t.c.x - t.a.x, v1z = t.c.z - t.a.z;
    float v2x = x - t.a.x, v2z = z - t.a.z;
    // Twice the signed area seen from above. Near zero the triangle is vertical or degenerate and
    // has no single height here. Dividing u and v by the signed value makes the winding
    // irrelevant.
    float d = v0x * v1z - v1x * v0z;
    if (std::abs(d) < 1e-12f) continue;
    float u = (v2x * v1z - v1x * v2z) / d;
    float v = (v0x * v2z - v2x * v0z) / d;
    // The tolerance keeps a point on an edge shared by two triangles from being rounded out of
    // both.
    if (u < -eps || v < -eps || u + v > 1 + eps) continue;
    float ty = t.a.y + u * (t.b.y - t.a.y) + v * (t.c.y - t.a.y);
    if (ty < lo || ty > hi) continue;
    if (!found || ty > y) y = ty;
    found = true;
  }
  return found;
}

// Searches a narrow band around p, so that another storey above or below is not picked. With a
// cell height of 0.1 the band runs from 0.30 below p to 0.12 above it. It uses the settings of the
// current mesh, not the ones waiting for the next bake, and returns p unchanged when no triangle
// lies in the band.
Vec3 OnGround(const Vec3& p) {
  auto& w = W();
  float ch = w.used.cellHeight;
  float y;
  if (w.ground.Height(p.x, p.z, p.y - 2.5f * ch - 0.05f, p.y + ch + 0.02f, y)) return {p.x, y, p.z};
  return p;
}

// Detour reports success with a ref of 0 when the box holds no polygon, hence both checks. out is
// left untouched on failure.
dtPolyRef Nearest(const Vec3& p, const Vec3& halfExtents, Vec3& out) {
  auto& w = W();
  if (!w.query) return 0;
  dtPolyRef ref = 0;
  float pt[3];
  if (dtStatusFailed(w.query->findNearestPoly(F(p), F(halfExtents), &w.filter, &ref, pt)) || !ref)
    return 0;
  out = V(pt);
  return ref;
}

// While a step runs, the slot is set to null instead of erased, so that the indices the step loops
// over stay valid; Step removes the nulls at its end. A pointer that is not in the list is
// ignored.
template <class T>
static void UnregisterImpl(std::vector<T*>& list, T* x) {
  auto it = std::find(list.begin(), list.end(), x);
  if (it == list.end()) return;
  if (W().iterating)
    *it = nullptr;
  else
    list.erase(it);
}
void Unregister(std::vector<NavMeshAgent*>& list, NavMeshAgent* a) { UnregisterImpl(list, a); }
void Unregister(std::vector<NavMeshGeometry*>& list, NavMeshGeometry* g) {
  UnregisterImpl(list, g);
}

namespace {

// Everything a tile build reads; shared read-only by the worker threads.
struct BakeInput {
  std::vector<float> verts;  // walkable triangles, 9 floats each
  // One entry per triangle, so its size is also the triangle count.
  std::vector<unsigned char> areas;
  struct Obstacle {
    std::vector<float> poly;  // convex footprint (x, y, z) * n, already widened
    float hmin, hmax;
    // Bounds of poly, so that a tile can skip obstacles that do not reach it.
    float minX, maxX, minZ, maxZ;
  };
  std::vector<Obstacle> obstacles;
  // Common to all tiles except for the bounds, which BuildTile fills in on its own copy.
  rcConfig cfg{};
  float bmin[3], bmax[3];
  float tileWorld = 0;
};

// The data comes from Detour's allocator and nothing here frees it by itself: Assemble must either
// hand it to the mesh or free it. Null data means the tile holds nothing.
struct TileOut {
  unsigned char* data = nullptr;
  int size = 0;
  int polys = 0;
};

// Stores the triangle wound so that its normal points along outward. Too steep triangles are kept
// as well, with the null area, because they still fill voxels and take away headroom; only the
// walkable ones go to ground.
void AddTriangle(BakeInput& in, std::vector<GroundIndex::Tri>& ground, Vec3 a, Vec3 b, Vec3 c,
                 const Vec3& outward, float cosSlope) {
  Vec3 n = glm::cross(b - a, c - a);
  if (glm::dot(n, outward) < 0) {
    std::swap(b, c);
    n = -n;
  }
  float len = glm::length(n);
  // The length is twice the triangle's area, so this drops degenerate triangles before the
  // division below.
  if (len < 1e-9f) return;
  for (const Vec3* p : {&a, &b, &c}) in.verts.insert(in.verts.end(), {p->x, p->y, p->z});
  // n.y / len is the cosine of the slope. With a 45 degree limit (about 0.707) a floor gives 1 and
  // passes, while a wall gives 0 and an underside -1, and both fail.
  bool walkable = n.y / len > cosSlope;
  in.areas.push_back(walkable ? RC_WALKABLE_AREA : RC_NULL_AREA);
  if (walkable) ground.push_back({a, b, c});
}

// Runs the Recast steps for one tile. It only reads the shared input and owns everything else, so
// several threads can call it at once. A failed step and a tile without surface both return empty
// data; the caller cannot tell them apart.
TileOut BuildTile(const BakeInput& in, int tx, int ty) {
  TileOut out;
  rcConfig cfg = in.cfg;
  rcContext ctx(false);
  float border = static_cast<float>(cfg.borderSize) * cfg.cs;
  // The border lets the tile see its neighbours' geometry, so that erosion and edges agree across
  // the seam. With 128 cells of 0.3 m and a border of 5 cells, tile 1 covers 36.9 to 78.3 m from
  // the origin instead of 38.4 to 76.8. ty runs along z.
  cfg.bmin[0] = in.bmin[0] + tx * in.tileWorld - border;
  cfg.bmin[1] = in.bmin[1];
  cfg.bmin[2] = in.bmin[2] + ty * in.tileWorld - border;
  cfg.bmax[0] = in.bmin[0] + (tx + 1) * in.tileWorld + border;
  cfg.bmax[1] = in.bmax[1];
  cfg.bmax[2] = in.bmin[2] + (ty + 1) * in.tileWorld + border;

  rcHeightfield* hf = rcAllocHeightfield();
  rcCompactHeightfield* chf = nullptr;
  rcContourSet* cset = nullptr;
  rcPolyMesh* pmesh = nullptr;
  rcPolyMeshDetail* dmesh = nullptr;
  // Captures the pointers by reference and the free functions accept null, so it can be called
  // after any step.
  auto cleanup = [&] {
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  };
  if (!hf ||
      !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    cleanup();
    return out;
  }
  bool any = false;
  size_t ntris = in.areas.size();
  for (size_t i = 0; i < ntris; ++i) {
    const float* v = &in.verts[i * 9];
    float x0 = std::min({v[0], v[3], v[6]}), x1 = std::max({v[0], v[3], v[6]});
    float z0 = std::min({v[2], v[5], v[8]}), z1 = std::max({v[2], v[5], v[8]});
    if (x1 < cfg.bmin[0] || x0 > cfg.bmax[0] || z1 < cfg.bmin[2] || z0 > cfg.bmax[2]) continue;
    rcRasterizeTriangle(&ctx, v, v + 3, v + 6, in.areas[i], *hf, cfg.walkableClimb);
    // Steep triangles alone give no surface, so such a tile stops before the costly steps.
    any = any || in.areas[i] != RC_NULL_AREA;
  }
  if (!any) {
    cleanup();
    return out;
  }
  // This filter has to come first: it makes low obstacles walkable again, and the next two then
  // remove ledges and places without headroom from the result.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  chf = rcAllocCompactHeightfield();
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
    cleanup();
    return out;
  }
  // The compact heightfield replaces it. Setting the pointer to null keeps cleanup from freeing it
  // twice.
  rcFreeHeightField(hf);
  hf = nullptr;
  // Obstacles become holes first, so that the erosion keeps the agent radius around them too.
  for (auto& o : in.obstacles) {
    if (o.maxX < cfg.bmin[0] || o.minX > cfg.bmax[0] || o.maxZ < cfg.bmin[2] ||
        o.minZ > cfg.bmax[2])
      continue;
    rcMarkConvexPolyArea(&ctx, o.poly.data(), static_cast<int>(o.poly.size() / 3), o.hmin, o.hmax,
                         RC_NULL_AREA, *chf);
  }
  // The order matters: the distance field must be measured on the eroded area, and the regions are
  // grown from the distance field.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
    cleanup();
    return out;
  }
  cset = rcAllocContourSet();
  // No contours is an ordinary result, for instance when erosion or the minimum region area
  // removed everything.
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
      cset->nconts == 0) {
    cleanup();
    return out;
  }
  pmesh = rcAllocPolyMesh();
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) || pmesh->npolys == 0) {
    cleanup();
    return out;
  }
  dmesh = rcAllocPolyMeshDetail();
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh)) {
    cleanup();
    return out;
  }
  // A default dtQueryFilter rejects polygons whose flags are 0, so walkable ones need a bit set.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] != RC_NULL_AREA ? 1 : 0;

  dtNavMeshCreateParams p{};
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
  // Converted back from whole cells, so these are the rounded sizes: a radius of 0.5 with 0.3 m
  // cells is 2 cells and becomes 0.6 here.
  p.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
  p.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
  p.walkableClimb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
  p.tileX = tx;
  p.tileY = ty;
  p.tileLayer = 0;
  rcVcopy(p.bmin, pmesh->bmin);
  rcVcopy(p.bmax, pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;
  if (dtCreateNavMeshData(&p, &out.data, &out.size)) out.polys = pmesh->npolys;
  cleanup();
  return out;
}

// A bad value is replaced by its default, not clamped to the nearest limit: a slope of 95 becomes
// 45, not 89.
NavMeshBuildSettings Sanitized(NavMeshBuildSettings s) {
  NavMeshBuildSettings d;
  auto fix = [](float& v, float lo, float hi, float def, const char* name) {
    // The finite test is needed because NaN compares false against both limits.
    if (!std::isfinite(v) || v < lo || v > hi) {
      Log::Warning(std::string("NavMesh: setting ") + name + " = " + std::to_string(v) +
                   " is out of range; using " + std::to_string(def));
      v = def;
    }
  };
  fix(s.cellSize, 0.02f, 10, d.cellSize, "cellSize");
  fix(s.cellHeight, 0.01f, 10, d.cellHeight, "cellHeight");
  fix(s.agentRadius, 0, 50, d.agentRadius, "agentRadius");
  fix(s.agentHeight, 0.05f, 100, d.agentHeight, "agentHeight");
  fix(s.agentClimb, 0, 100, d.agentClimb, "agentClimb");
  fix(s.agentMaxSlope, 0, 89, d.agentMaxSlope, "agentMaxSlope");
  fix(s.minRegionArea, 0, 1e6f, d.minRegionArea, "minRegionArea");
  // Replaced without a log line, unlike the others.
  if (s.tileSize < 16 || s.tileSize > 1024) s.tileSize = d.tileSize;
  return s;
}

// The crowd and the query point into the mesh, so they go first. Each pointer is checked, so this
// also works on an empty world or on the parts Assemble leaves behind when it fails.
void FreeMesh() {
  auto& w = W();
  if (w.crowd) dtFreeCrowd(w.crowd);
  if (w.query) dtFreeNavMeshQuery(w.query);
  if (w.mesh) dtFreeNavMesh(w.mesh);
  w.crowd = nullptr;
  w.query = nullptr;
  w.mesh = nullptr;
  w.tiles = w.polys = 0;
  w.ground.Build({});
}

// An obstacle marker's footprint, widened by half a cell, from its world corners.
BakeInput::Obstacle ObstacleFrom(const Vec3* c, int n, const NavMeshBuildSettings& s) {
  std::vector<Vec2> pts;
  float ylo = c[0].y, yhi = c[0].y;
  for (int i = 0; i < n; ++i) {
    pts.emplace_back(c[i].x, c[i].z);
    ylo = std::min(ylo, c[i].y);
    yhi = std::max(yhi, c[i].y);
  }
  auto hull = math::ConvexHull(pts);
  std::vector<float> poly;
  for (auto& p : hull) poly.insert(poly.end(), {p.x, 0.0f, p.y});
  if (hull.size() < 3) {
    // A flat wall seen from above: give it the width of one cell.
    Vec2 a = hull.empty() ? Vec2(c[0].x, c[0].z) : hull.front();
    Vec2 b = hull.empty() ? a : hull.back();
    Vec2 d = b - a;
    // A zero-length direction cannot be normalized, so coinciding ends use the x axis.
    Vec2 nrm = glm::length(d) > 1e-6f ? glm::normalize(Vec2(-d.y, d.x)) : Vec2(1, 0);
    Vec2 q[4] = {a - nrm * 0.01f, b - nrm * 0.01f, b + nrm * 0.01f, a + nrm * 0.01f};
    poly.clear();
    for (auto& p : q) poly.insert(poly.end(), {p.x, 0.0f, p.y});
  }
  // Widen by half a cell: cells are tested at their centres, so thin walls would slip
  // between them.
  float widened[3 * 64];
  // The output holds at most 64 points. When the offset does not give a polygon, the footprint is
  // used without widening.
  int nv =
      rcOffsetPoly(poly.data(), static_cast<int>(poly.size() / 3), s.cellSize * 0.5f, widened, 64);
  BakeInput::Obstacle o;
  if (nv >= 3)
    o.poly.assign(widened, widened + nv * 3);
  else
    o.poly = poly;
  // The lowered bottom also cuts floors that an obstacle leaves without headroom: for a box whose
  // bottom is at 1.5 and an agent height of 2, hmin is -0.5, so a floor at 0 below it is removed.
  o.hmin = ylo - s.agentHeight;
  o.hmax = yhi + s.cellHeight;
  o.minX = o.minZ = std::numeric_limits<float>::max();
  o.maxX = o.maxZ = -std::numeric_limits<float>::max();
  for (size_t i = 0; i < o.poly.size(); i += 3) {
    o.minX = std::min(o.minX, o.poly[i]);
    o.maxX = std::max(o.maxX, o.poly[i]);
    o.minZ = std::min(o.minZ, o.poly[i + 2]);
    o.maxZ = std::max(o.maxZ, o.poly[i + 2]);
  }
  return o;
}

// A walkable marker's faces (a plane's two triangles or a box's twelve); the walkable ones
// also go to the ground index.
void AddWalkable(const Vec3* c, int n, const Vec3& mid, float cosSlope, BakeInput& in,
                 std::vector<GroundIndex::Tri>& ground) {
  if (n == 4) {
    // A plane has no outside, so the normal is turned upwards and the order of its corners does
    // not matter. The corners must run around the edge, as both triangles share the diagonal from
    // c[0] to c[2].
    Vec3 up = glm::cross(c[3] - c[0], c[1] - c[0]);
    if (up.y < 0) up = -up;
    AddTriangle(in, ground, c[0], c[1], c[2], up, cosSlope);
    AddTriangle(in, ground, c[0], c[2], c[3], up, cosSlope);
    return;
  }
  // Faces by corner bits (x = 1, y = 2, z = 4).
  static const int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                  {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
  for (auto& f : faces) {
    // The direction from the box's centre to the face's centre points outwards whatever the
    // transform, so a mirrored box still gets the right winding.
    Vec3 fc = (c[f[0]] + c[f[1]] + c[f[2]] + c[f[3]]) * 0.25f;
    AddTriangle(in, ground, c[f[0]], c[f[1]], c[f[2]], fc - mid, cosSlope);
    AddTriangle(in, ground, c[f[0]], c[f[2]], c[f[3]], fc - mid, cosSlope);
  }
}

// The walkable triangles and obstacle footprints of every active marker, in bake form.
// Returns the number of obstacles.
int GatherGeometry(const NavMeshBuildSettings& s, BakeInput& in,
                   std::vector<GroundIndex::Tri>& ground) {
  float cosSlope = std::cos(s.agentMaxSlope * math::kDeg2Rad);
  int obstacleCount = 0;
  for (auto* g : W().geometry) {
    // Slots can be null here when the bake is started during a step.
    if (!g || !g->isActiveAndEnabled()) continue;
    Vec3 c[8];
    int n = g->WorldCorners(c);
    Vec3 mid(0);
    for (int i = 0; i < n; ++i) mid += c[i];
    mid /= float(n);
    bool finite = true;
    // An infinity or NaN in one coordinate carries through the sum, so one test covers all three.
    // Such a corner would spoil the bounds of the whole bake.
    for (int i = 0; i < n; ++i) finite = finite && std::isfinite(c[i].x + c[i].y + c[i].z);
    if (!finite) {
      Log::Warning("NavMesh: geometry of '" + g->gameObject()->name +
                   "' has a non-finite transform; skipped");
      continue;
    }
    if (g->kind == NavMeshGeometry::Kind::Obstacle) {
      in.obstacles.push_back(ObstacleFrom(c, n, s));
      ++obstacleCount;
    } else {
      AddWalkable(c, n, mid, cosSlope, in, ground);
    }
  }
  return obstacleCount;
}

// The tile grid of a bake: how many tiles, and the id bits of tiles and polygons.
struct TileGrid {
  int tw = 0, th = 0;
  int tileBits = 0, polyBits = 0;
  int count() const { return tw * th; }
};

// Recast's configuration and the tile grid for the gathered geometry.
TileGrid Configure(const NavMeshBuildSettings& s, BakeInput& in) {
  // Bounds of the walkable geometry.
  rcCalcBounds(in.verts.data(), static_cast<int>(in.verts.size() / 3), in.bmin, in.bmax);
  // The bounds come from the triangles alone; obstacles do not widen them, as they can only cut
  // surface away. The margin above leaves headroom over the highest floor.
  in.bmin[1] -= 1.0f;
  in.bmax[1] += s.agentHeight + 1.0f;

  rcConfig& cfg = in.cfg;
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Rounding goes towards the stricter side: height and radius up, climb down. The defaults give
  // 20 cells of height, 4 of climb and 2 of radius.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // From square metres to cells: 4 m² with 0.3 m cells is 44.
  cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
  cfg.mergeRegionArea = 400;
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  cfg.borderSize = cfg.walkableRadius + 3;

  // Tiles; large levels get larger tiles so that tile and polygon ids fit 22 bits.
  int tileSize = s.tileSize;
  TileGrid g;
  for (;;) {
    // Doubles the tile side until at most 4096 tiles remain or a side has 4096 cells or more. A
    // level of 3000 by 3000 m with 38.4 m tiles would need 79 x 79 = 6241; at 76.8 m it needs 40 x
    // 40 = 1600.
    in.tileWorld = static_cast<float>(tileSize) * cfg.cs;
    g.tw = std::max(1, static_cast<int>(std::ceil((in.bmax[0] - in.bmin[0]) / in.tileWorld)));
    g.th = std::max(1, static_cast<int>(std::ceil((in.bmax[2] - in.bmin[2]) / in.tileWorld)));
    if (g.tw * g.th <= 4096 || tileSize >= 4096) break;
    tileSize *= 2;
  }
  // Shrink the tiles to fit the level: less border and empty area to voxelize.
  float extent = std::max(in.bmax[0] - in.bmin[0], in.bmax[2] - in.bmin[2]);
  // The spare cell keeps rounding from adding a row of tiles. A 50 m level with 0.3 m cells and
  // 128-cell tiles needs two per side; fit is 84 + 1 = 85 cells, or 25.5 m, and two still cover
  // it.
  int fit = static_cast<int>(std::ceil(extent / (float(std::max(g.tw, g.th)) * cfg.cs))) + 1;
  if (fit >= 16 && fit < tileSize) {
    tileSize = fit;
    in.tileWorld = static_cast<float>(tileSize) * cfg.cs;
    g.tw = std::max(1, static_cast<int>(std::ceil((in.bmax[0] - in.bmin[0]) / in.tileWorld)));
    g.th = std::max(1, static_cast<int>(std::ceil((in.bmax[2] - in.bmin[2]) / in.tileWorld)));
  }
  cfg.tileSize = tileSize;
  // The heightfield includes the border on both sides, matching the widened bounds in BuildTile.
  cfg.width = cfg.height = tileSize + cfg.borderSize * 2;
  while ((1 << g.tileBits) < g.count()) ++g.tileBits;
  // Tiles take the fewest bits that hold their count and polygons get the rest, up to 16. Four
  // tiles use 2 bits and leave 20, capped to 16; 4096 tiles use 12 and leave 10, or 1024 polygons
  // per tile.
  g.polyBits = std::min(22 - g.tileBits, 16);
  return g;
}

// Every tile, built in parallel on up to four threads.
std::vector<TileOut> BuildTiles(const BakeInput& in, const TileGrid& g) {
  int tileCount = g.count();
  int tw = g.tw;
  // Sized up front, so each thread writes to its own elements and the order does not depend on
  // which thread finishes first.
  std::vector<TileOut> outs(static_cast<size_t>(tileCount));
  std::atomic<int> next{0};
  auto work = [&] {
    // The atomic counter hands out each index once. Indices run row by row: with tw = 3, index 5
    // is column 2 of row 1.
    for (int i = next++; i < tileCount; i = next++)
      outs[static_cast<size_t>(i)] = BuildTile(in, i % tw, i / tw);
  };
  // hardware_concurrency may return 0, which the clamp raises to 1.
  int threads =
      std::min<int>(tileCount, std::clamp<int>(std::thread::hardware_concurrency(), 1, 4));
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread works too.
  for (int i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (auto& t : pool) t.join();
  return outs;
}

// The mesh from the built tiles (it takes their data), its query and the crowd. False when
// Detour refuses; the world then holds whatever part was made, for FreeMesh.
bool Assemble(const NavMeshBuildSettings& s, const BakeInput& in, const TileGrid& g,
              std::vector<TileOut>& outs) {
  auto& w = W();
  w.mesh = dtAllocNavMesh();
  dtNavMeshParams params{};
  // The same origin and tile size that BuildTile used, otherwise the tiles would not line up with
  // the grid.
  rcVcopy(params.orig, in.bmin);
  params.tileWidth = params.tileHeight = in.tileWorld;
  params.maxTiles = 1 << g.tileBits;
  params.maxPolys = 1 << g.polyBits;
  bool ok = w.mesh && dtStatusSucceed(w.mesh->init(&params));
  for (auto& o : outs) {
    if (!o.data) continue;
    // With this flag the mesh frees the data when it is destroyed. A tile that was not added stays
    // ours and is freed below, as are all tiles when init failed.
    if (ok && dtStatusSucceed(w.mesh->addTile(o.data, o.size, DT_TILE_FREE_DATA, 0, nullptr))) {
      ++w.tiles;
      w.polys += o.polys;
    } else {
      dtFree(o.data);
    }
  }
  w.query = dtAllocNavMeshQuery();
  ok = ok && w.query && dtStatusSucceed(w.query->init(w.mesh, 2048));
  w.crowd = dtAllocCrowd();
  // Room for 256 agents; the largest agent radius is twice the baked one, but at least 1.
  ok = ok && w.crowd && w.crowd->init(256, std::max(1.0f, s.agentRadius * 2), w.mesh);
  if (!ok) return false;
  // Changes a copy of parameter set 0 and keeps its other values; crowd agents that select set 0
  // use the result.
  dtObstacleAvoidanceParams oa = *w.crowd->getObstacleAvoidanceParams(0);
  oa.velBias = 0.5f;
  oa.adaptiveDivs = 5;
  oa.adaptiveRings = 2;
  oa.adaptiveDepth = 2;
  w.crowd->setObstacleAvoidanceParams(0, &oa);
  return true;
}

// Every input a tile build reads: the settings, the walkable triangles and the obstacles.
BakeKey KeyOf(const NavMeshBuildSettings& s, const BakeInput& in) {
  // The configuration, bounds and tile size are left out because Configure derives them from the
  // settings and vertices alone.
  BakeKey k;
  for (float f : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentClimb,
                  s.agentMaxSlope, s.minRegionArea})
    k.AddValue(f);
  k.AddValue(s.tileSize);
  // With each list's length, so that no two different inputs give the same bytes.
  k.AddValue(in.verts.size());
  k.Add(in.verts);
  // Needs no length of its own: there is one area for every nine floats in verts.
  k.Add(in.areas);
  k.AddValue(in.obstacles.size());
  for (const auto& o : in.obstacles) {
    k.AddValue(o.poly.size());
    k.Add(o.poly);
    for (float f : {o.hmin, o.hmax, o.minX, o.maxX, o.minZ, o.maxZ}) k.AddValue(f);
  }
  return k;
}

// The tiles as built, for the cache (Detour takes the built ones over).
std::vector<CachedTile> CopyTiles(const std::vector<TileOut>& tiles) {
  std::vector<CachedTile> out(tiles.size());
  for (size_t i = 0; i < tiles.size(); ++i)
    if (tiles[i].data) {
      out[i].data.assign(tiles[i].data, tiles[i].data + tiles[i].size);
      out[i].polys = tiles[i].polys;
    }
  return out;
}

// Makes fresh copies with Detour's allocator, because the mesh will modify and free them while the
// cache keeps its own. Empty tiles keep their place, since the index gives the position in the
// grid.
std::vector<TileOut> TilesFrom(const std::vector<CachedTile>& cached) {
  std::vector<TileOut> out(cached.size());
  for (size_t i = 0; i < cached.size(); ++i) {
    if (cached[i].data.empty()) continue;
    int size = static_cast<int>(cached[i].data.size());
    auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
    if (!data) continue;
    std::copy(cached[i].data.begin(), cached[i].data.end(), data);
    out[i] = {data, size, cached[i].polys};
  }
  return out;
}

// The settings of this bake: the scene's NavMeshSurface if it has an enabled one.
NavMeshBuildSettings ChooseSettings() {
  // Works on a copy, so neither a surface nor the range check changes the defaults. The first
  // enabled surface found wins.
  NavMeshBuildSettings s = W().settings;
  for (auto* surf : Object::FindObjectsOfType<NavMeshSurface>())
    if (surf->enabled()) {
      s = surf->settings;
      break;
    }
  return Sanitized(s);
}

}  // namespace

// Lets the nav functions reach the private BakeNow, which befriends this function.
bool Bake(bool explicitCall) { return NavMesh::BakeNow(explicitCall); }

// A bake clears the flag even when it fails, so a scene with nothing to bake is not retried on
// every call, only once it is marked dirty again.
bool Ready() {
  auto& w = W();
  if (w.dirty) Bake(false);
  return w.mesh && w.crowd;
}

}  // namespace nav

using nav::W;

// Changing a setting does not mark the mesh dirty; it takes effect at the next bake.
NavMeshBuildSettings& NavMesh::settings() { return W().settings; }

// Any number of calls before the next step or query cost a single bake.
void NavMesh::MarkDirty() { W().dirty = true; }

// Ready must come first, as a pending bake changes the polygon count.
bool NavMesh::IsBaked() { return nav::Ready() && W().polys > 0; }

// The figures are of the mesh as it stands: a pending bake runs first.
int NavMesh::TileCount() {
  nav::Ready();
  return W().tiles;
}
int NavMesh::PolygonCount() {
  nav::Ready();
  return W().polys;
}
float NavMesh::LastBakeMilliseconds() {
  nav::Ready();
  return W().bakeMs;
}
int NavMesh::AgentsInCrowd() {
  nav::Ready();
  int n = 0;
  for (auto* a : W().agents)
    if (a && a->crowdIndex_ >= 0) ++n;
  return n;
}

bool NavMesh::Bake() { return BakeNow(true); }

// Drop the old mesh, gather the geometry, configure, build the tiles, assemble the mesh and
// the crowd, and let the agents rejoin.
bool NavMesh::BakeNow(bool explicitCall) {
  using namespace nav;
  auto t0 = std::chrono::steady_clock::now();
  auto& w = W();
  auto elapsed = [&t0] {
    return std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  // Cleared before the work starts, so a Ready call made during the bake does not begin another
  // one.
  w.dirty = false;
  ++w.bakeId;
  // Agents drop their crowd slots; they rejoin the new crowd below.
  for (auto* a : w.agents)
    if (a && a->crowdIndex_ >= 0) {
      // The index belongs to the crowd freed below. An agent on its way somewhere has its request
      // marked pending again, as the new crowd knows nothing of it.
      a->crowdIndex_ = -1;
      if (a->hasDestination_) a->requestPending_ = true;
    }
  FreeMesh();

  NavMeshBuildSettings s = ChooseSettings();
  w.used = s;

  BakeInput in;
  std::vector<GroundIndex::Tri> ground;
  int obstacleCount = GatherGeometry(s, in, ground);
  if (ground.empty()) {
    // An automatic bake of a scene without agents or obstacles stays silent, since such a scene
    // may simply not use navigation. The old mesh is already gone at this point.
    bool expected = explicitCall || obstacleCount > 0;
    for (auto* a : w.agents) expected = expected || (a && a->isActiveAndEnabled());
    if (expected)
      Log::Warning(
          "NavMesh: nothing to bake: no walkable NavMeshGeometry in the loaded scenes; "
          "agents stay where they are");
    w.bakeMs = elapsed();
    return false;
  }

  TileGrid grid = Configure(s, in);
  // The same geometry as a recent bake (a replayed level): its tiles again, without Recast.
  BakeKey key = KeyOf(s, in);
  const std::vector<CachedTile>* cached = FindBake(key);
  // A tile's index is its place in the grid, so a list of another length could not be used.
  bool reused = cached && cached->size() == static_cast<size_t>(grid.count());
  std::vector<TileOut> tiles;
  if (reused) {
    tiles = TilesFrom(*cached);
  } else {
    tiles = BuildTiles(in, grid);
    // The copy has to be taken before Assemble, where the mesh takes the data over and writes its
    // links into it.
    KeepBake(std::move(key), CopyTiles(tiles));
  }
  bool ok = Assemble(s, in, grid, tiles);
  if (!ok || w.polys == 0) {
    FreeMesh();
    Log::Warning(ok ? "NavMesh: the walkable geometry left no walkable area after the agent "
                      "radius and obstacles were taken out"
                    : "NavMesh: building the navigation mesh failed");
    w.bakeMs = elapsed();
    return false;
  }
  // Built before the agents join, so that OnGround already works for them.
  w.ground.Build(std::move(ground));

  for (auto* a : w.agents)
    if (a && a->isActiveAndEnabled()) a->Join();
  w.bakeMs = elapsed();
  Log::Debug("NavMesh: baked " + std::to_string(w.tiles) + " tiles, " + std::to_string(w.polys) +
             " polygons, " + std::to_string(obstacleCount) + " obstacles in " +
             std::to_string(static_cast<int>(std::lround(w.bakeMs))) + " ms" +
             (reused ? " (tiles of an earlier bake of the same geometry)" : ""));
  return true;
}

bool NavMesh::SamplePosition(const Vec3& source, float maxDistance, Vec3& out) {
  // Written as a negated comparison so that NaN is refused too.
  if (!nav::Ready() || !(maxDistance >= 0)) return false;
  Vec3 p;
  // A distance of 0 still needs a box with some size to find a polygon in.
  float e = std::max(maxDistance, 1e-3f);
  if (!nav::Nearest(source, Vec3(e), p)) return false;
  p = nav::OnGround(p);
  // The search used a box, whose corners lie up to about 1.73 times maxDistance away. The test
  // follows the height correction, so it holds for the point returned.
  if (glm::distance(p, source) > maxDistance) return false;
  out = p;
  return true;
}

// Finds a corridor of polygons first, then pulls a straight line through it to get the corners.
// The path is cleared at the start, so every failure leaves it invalid and without corners.
bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, NavMeshPath& path) {
  path.ClearCorners();
  if (!nav::Ready()) return false;
  auto& w = W();
  Vec3 a, b;
  const Vec3 ext(2, 4, 2);
  // Both ends may be off the mesh by up to 2 m on x and z and 4 m in height.
  dtPolyRef ra = nav::Nearest(from, ext, a), rb = nav::Nearest(to, ext, b);
  if (!ra || !rb) return false;
  constexpr int kMaxPolys = 512;
  dtPolyRef polys[kMaxPolys];
  int n = 0;
  if (dtStatusFailed(
          w.query->findPath(ra, rb, nav::F(a), nav::F(b), &w.filter, polys, &n, kMaxPolys)) ||
      n == 0)
    return false;
  // When the goal cannot be reached, Detour returns the way to the polygon nearest to it. The end
  // then moves to the point of that last polygon closest to the goal.
  bool partial = polys[n - 1] != rb;
  Vec3 end = b;
  if (partial) {
    float c[3];
    w.query->closestPointOnPoly(polys[n - 1], nav::F(b), c, nullptr);
    end = nav::V(c);
  }
  constexpr int kMaxCorners = 256;
  float verts[kMaxCorners * 3];
  int count = 0;
  if (dtStatusFailed(w.query->findStraightPath(nav::F(a), nav::F(end), polys, n, verts, nullptr,
                                               nullptr, &count, kMaxCorners)))
    return false;
  // Only the corners are set on the exact surface; the lines between them may pass above or below
  // the ground.
  for (int i = 0; i < count; ++i) path.corners.push_back(nav::OnGround(nav::V(&verts[i * 3])));
  path.status = partial ? NavMeshPath::Status::PathPartial : NavMeshPath::Status::PathComplete;
  return count > 0;
}

void NavMesh::Step(float dt) {
  auto& w = W();
  if (w.dirty) BakeNow(false);
  if (!w.crowd) return;
  ++w.iterating;
  // Taken once, so that agents added during the step wait for the next one.
  size_t n = w.agents.size();
  for (size_t i = 0; i < n; ++i)
    if (NavMeshAgent* a = w.agents[i]) a->BeforeStep();
  // With no time passed the crowd stands still, but the agents' own steps before and after still
  // run.
  if (dt > 0) w.crowd->update(dt, nullptr);
  for (size_t i = 0; i < n && i < w.agents.size(); ++i)
    if (NavMeshAgent* a = w.agents[i]) a->AfterStep(dt);
  // A counter rather than a flag: if steps nest, only the outermost removes the null slots,
  // because erasing earlier would shift the slots under a running loop.
  if (--w.iterating == 0) {
    std::erase(w.agents, nullptr);
    std::erase(w.geometry, nullptr);
  }
}

// Unlike a bake, this does not mark the agents' requests pending. With the dirty flag cleared too,
// no automatic bake runs until something marks the mesh again.
void NavMesh::Clear() {
  auto& w = W();
  for (auto* a : w.agents)
    if (a) a->crowdIndex_ = -1;
  nav::FreeMesh();
  w.dirty = false;
  w.settings = NavMeshBuildSettings{};
  w.used = NavMeshBuildSettings{};
  w.bakeMs = 0;
}

}  // namespace engine
