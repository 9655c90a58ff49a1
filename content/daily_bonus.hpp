// The garage's day check "dailybonus" and the promotional panel it shows
// the first time a new day comes (the template "ridermainos").
#pragma once

namespace fd {

class Runtime;
class Scene;

// Registers the promotional panel's template.
void registerPromoPanelTemplate(Runtime& rt);
// Creates "dailybonus" with its day check; the panel's template is
// registered first when the runtime has none yet.
void buildDailyBonus(Scene& scene);

}  // namespace fd
