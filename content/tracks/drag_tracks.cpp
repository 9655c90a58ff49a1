/*
 * Gives the runtime a builder for each of the six drag tracks, keyed by template name.
 */
#include "content/tracks/drag_tracks.hpp"

#include "engine/runtime.hpp"
#include "state/names.hpp"

namespace fd {

void registerDragTracks(Runtime& rt) {
    // The written return type matters: a lambda left to deduce it would return an Object by value,
    // not a reference to the root in the scene.
    rt.registerTemplate(names::kCountrysideTrack, [](Scene& s) -> Object& { return buildCountryside(s); });
    rt.registerTemplate(names::kLakesideTrack, [](Scene& s) -> Object& { return buildLakeside(s); });
    rt.registerTemplate(names::kDesertTrack, [](Scene& s) -> Object& { return buildDesert(s); });
    rt.registerTemplate(names::kStadiumTrack, [](Scene& s) -> Object& { return buildStadium(s); });
    rt.registerTemplate(names::kCityAlleyTrack, [](Scene& s) -> Object& { return buildCityAlley(s); });
    rt.registerTemplate(names::kAirportTrack, [](Scene& s) -> Object& { return buildAirport(s); });
}

}  // namespace fd
