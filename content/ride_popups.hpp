// The small templates the moped assembly puts up: the loading overlays
// "loadingicon" and "loadingicon2" (child 0 carries the text), the floating
// reward text "cointemplate" (a text with the coin effect), the hint panel
// "cointemplate2" (child 0 carries the text) and the "explosion" effect.
#pragma once

namespace fd {

class Runtime;

void registerRidePopupTemplates(Runtime& rt);

}  // namespace fd
