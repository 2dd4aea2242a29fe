#pragma once

namespace engine {

// How a navigation mesh is baked: the size of the characters that walk on it and the voxel grid the
// geometry is rasterised into. The defaults suit characters of radius 0.3-0.5 and height 2.
//
// The clearance kept from walls is agentRadius rounded up to whole cells, so pick a cellSize that
// divides the radius and the level's box coordinates (0.25 does for radius 0.5 and quarter-unit
// levels: the mesh edge is then exactly 0.5 from every wall face).
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;     // metres, > 0
    float agentHeight = 2.0f;     // metres of free space above the walkable surface, > 0
    float agentMaxClimb = 0.4f;   // metres; steps up to this height are walkable, >= 0
    float agentMaxSlope = 45.0f;  // degrees from horizontal, in [0, 90)
    float cellSize = 0.25f;       // horizontal voxel size in metres, > 0; smaller is finer and slower
    float cellHeight = 0.1f;  // vertical voxel size in metres, > 0; the mesh sits up to this above the floor
};

}  // namespace engine
