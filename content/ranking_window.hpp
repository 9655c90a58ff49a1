// The garage's online parts, on "Canvas" in the garage's style: the ranking
// window "dailyrankingmenu" (child 0 the lists: the list tabs, the player's
// own line "mydailyscore", the rows "rankingcontent" and the coin backup
// card with the sign-in "rankingbutton" and the result "backupresult"), the
// name menu "namemenu", and the objects of the online profile "palvelin"
// and the analytics "eventtracker". Also the waiting indicator template
// "rankingloading" the ranking chains show.
#pragma once

namespace fd {

class Object;
class Runtime;
class Scene;

// The rows of "rankingcontent": two columns of ten.
constexpr int kRankingRows = 20;

void buildOnlineWindows(Scene& s, Object& canvas);
// A press of `button` also records the analytics event `event` (an
// operation of "eventtracker").
void sendsEvent(Object& button, const char* event);
void registerOnlineTemplates(Runtime& rt);

}  // namespace fd
