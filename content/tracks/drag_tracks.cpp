#include "content/tracks/drag_tracks.hpp"

#include "engine/runtime.hpp"

namespace fd {

void registerDragTracks(Runtime& rt) {
    rt.registerTemplate("rata1maalais", [](Scene& s) -> Object& { return buildCountryside(s); });
    rt.registerTemplate("rata1maalais2", [](Scene& s) -> Object& { return buildLakeside(s); });
    rt.registerTemplate("rata2aavikko", [](Scene& s) -> Object& { return buildDesert(s); });
    rt.registerTemplate("rata3stadium1", [](Scene& s) -> Object& { return buildStadium(s); });
    rt.registerTemplate("rata4citykuja", [](Scene& s) -> Object& { return buildCityAlley(s); });
    rt.registerTemplate("rata5lentokentta", [](Scene& s) -> Object& { return buildAirport(s); });
}

}  // namespace fd
