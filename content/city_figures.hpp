// The city's figures and their rag-doll templates (content/city_figures.cpp).
#pragma once

namespace fd {
class Object;
class Runtime;
class Scene;

namespace city {
constexpr const char* kPedestrianRagdoll = "kavelija";
constexpr const char* kCyclistRagdoll = "polkija";
constexpr const char* kCatRagdoll = "kissa";
constexpr const char* kPigRagdoll = "possu";
constexpr const char* kPigHerdTemplate = "possulauma";

void registerFigureTemplates(Runtime& rt);
Object& buildPigHerd(Scene& s);
void buildFigures(Scene& s, Object& plan);
}  // namespace city
}  // namespace fd
