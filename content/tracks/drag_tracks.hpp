// The six drag track templates: "rata1maalais" and "rata1maalais2"
// (countryside, summer noon and a lakeside evening), "rata2aavikko"
// (desert), "rata3stadium1" (a floodlit stadium), "rata4citykuja" (a city
// alley) and "rata5lentokentta" (an airport).
#pragma once

namespace fd {

class Runtime;
class Scene;
class Object;

void registerDragTracks(Runtime& rt);

Object& buildCountryside(Scene& s);
Object& buildLakeside(Scene& s);
Object& buildDesert(Scene& s);
Object& buildStadium(Scene& s);
Object& buildCityAlley(Scene& s);
Object& buildAirport(Scene& s);

}  // namespace fd
