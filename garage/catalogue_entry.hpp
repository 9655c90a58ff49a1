// One moped model of the catalogue: its number, name, engine text, price,
// power, weight, class and base figures. The catalogue loader fills it from
// data/catalogue.json; the catalogue component on each moped template
// carries it.
#pragma once
#include <string>

namespace fd {

struct CatalogueEntry {
    int mopo = 0;
    std::string namee;
    std::string motortypetext;
    int prize = 0;
    int horsepower = 0;
    int weight = 0;
    int classtype = 1;
    int speed = 0;
    int acc = 0;
    int wheelie = 0;
    int grip = 0;
    int durability = 0;
};

}  // namespace fd
