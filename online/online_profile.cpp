/*
 * Opens the leaderboards and keeps the player's name. A list operation goes through openList,
 * which asks for a name if none is stored and otherwise starts rankingChain: log in, send the
 * stored value, send the best run if there is one, set the display name, fetch the list and fill
 * its rows. Each step starts the next from its callback and passes on `shown` and the ticket. A
 * failed login, statistic or name update ends the chain, while a run that is not ranked lets it go
 * on.
 */
#include "online/online_profile.hpp"

#include "engine/handle.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "garage/ui_lookup.hpp"
#include "online/best_run_source.hpp"
#include "online/installation_id.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"

namespace fd {
namespace {

constexpr Vec3 kShown{0, 0, 0};
constexpr Vec3 kNameMenuAway{99990, 9990, 0};
constexpr float kIndicatorRaised = 100;
constexpr int kListLength = 100;

void moveTo(Scene& s, const char* name, Vec3 at) {
    if (Object* o = s.find(name)) o->setLocalPosition(at);
}

}  // namespace

bool OnlineProfile::invoke(std::string_view op) {
    return dispatchOperation(*this, op,
                             {{"gotoleadernow", &OnlineProfile::gotoleadernow},
                              {"gotoleadernow3", &OnlineProfile::gotoleadernow3},
                              {"gotoleadernow4", &OnlineProfile::gotoleadernow4},
                              {"gotoleadernow4b", &OnlineProfile::gotoleadernow4b},
                              {"showcheckedquarter", &OnlineProfile::showcheckedquarter},
                              {"showcheckedeighth", &OnlineProfile::showcheckedeighth},
                              {"opennamemenu", &OnlineProfile::opennamemenu},
                              {"savename", &OnlineProfile::savename},
                              {"savename2", &OnlineProfile::savename2},
                              {"reggauspalvelimeenjatallennus", &OnlineProfile::reggauspalvelimeenjatallennus},
                              {"loginpalvelimeenjalataus", &OnlineProfile::loginpalvelimeenjalataus}});
}

void OnlineProfile::onCreated() {
    // Only an empty template name is filled in, so a value set before creation is kept.
    if (loading.empty()) loading = names::kWaitingTemplate;
}

void OnlineProfile::gotoleadernow() { openList({ranking::List::Quarter}, 0); }
void OnlineProfile::gotoleadernow3() { openList({ranking::List::Wins}, 0); }
void OnlineProfile::gotoleadernow4() { openList({ranking::List::Eighth}, kIndicatorRaised); }
void OnlineProfile::gotoleadernow4b() { openList({ranking::List::Manual}, kIndicatorRaised); }
void OnlineProfile::showcheckedquarter() { openList({ranking::List::Quarter, true}, kIndicatorRaised); }
void OnlineProfile::showcheckedeighth() { openList({ranking::List::Eighth, true}, kIndicatorRaised); }

// The test is whether the name entry is present, not what it holds. Without it the name menu opens
// and the chosen list is not remembered: savename goes on to the quarter list.
void OnlineProfile::openList(Shown shown, float indicatorY) {
    if (keys::playerName.present(runtime().store()))
        rankingChain(shown, indicatorY);
    else
        opennamemenu();
}

// The field of the name menu itself, else the first of that name.
static UiInputField* nameField(Scene& s) {
    if (Object* menu = s.find(names::kNameMenu))
        if (Object* f = menu->findChild(names::kNameField))
            if (auto* field = f->get<UiInputField>()) return field;
    return findOn<UiInputField>(s, names::kNameField);
}

void OnlineProfile::opennamemenu() {
    Scene& s = scene();
    Object* menu = s.find(names::kNameMenu);
    if (!menu) return;
    menu->setLocalPosition(kShown);
    // Proposes a name from "Bomber0" to "Bomber999998". It is only text in the field until
    // saveName stores it.
    if (UiInputField* field = nameField(s))
        field->text = "Bomber" + std::to_string(runtime().random().rangeInclusive(0, 999998));
}

// Stores the field's text as it stands, even when empty, then moves the menu away and updates the
// name shown. Without a field nothing is stored and the menu stays.
void OnlineProfile::saveName() {
    Scene& s = scene();
    UiInputField* field = nameField(s);
    if (!field) return;
    const std::string name = field->text;
    keys::playerName.set(runtime().store(), name);
    moveTo(s, names::kNameMenu, kNameMenuAway);
    if (auto* t = findOn<UiText>(s, names::kNameText)) t->text = name;
}

// Saves and goes straight on to the quarter list, while savename2 plays the button sound, saves
// and stays where it is.
void OnlineProfile::savename() {
    saveName();
    rankingChain({ranking::List::Quarter}, 0);
}

void OnlineProfile::savename2() {
    if (Object* sounds = scene().find(names::kEffectsSound)) sounds->sendMessage(names::kButtonSound);
    saveName();
}

// Gives the backend with this profile's title set, or null after logging a made-up "network"
// error. The chain and the coin backup both begin here, so the title is set before either logs in.
Backend* OnlineProfile::backend() {
    Backend* b = runtime().service<Backend>();
    if (!b) {
        BackendError e;
        e.code = "network";
        e.message = "no backend in this run";
        loginFailed(e);
        return nullptr;
    }
    b->setTitle(title);
    return b;
}

void OnlineProfile::loginFailed(const BackendError& e) {
    logLine("Something went wrong with your first API call.  :(");
    logLine("Here's some debug information:");
    logLine(e.report());
}

// Shows the waiting indicator, logs in and uploads the list's stored value. The indicator goes up
// before the backend is looked for and is taken down in listArrived.
void OnlineProfile::rankingChain(Shown shown, float indicatorY) {
    Scene& s = scene();
    if (Object* canvas = s.find(names::kCanvas)) {
        if (Object* indicator = s.instantiate(loading)) {
            indicator->setParent(canvas, false);
            indicator->setLocalPosition({0, indicatorY, 0});
            indicator->addLabel(names::kWaitingLabel);
        }
    }
    Backend* b = backend();
    if (!b) return;
    // The rankings log in with the installation's id, while the coin backup puts the sign-in id in
    // this same member. It holds the id of whichever login began last.
    email = installationId(runtime().store());
    Handle<OnlineProfile> self(this);
    b->login(
        email, true,
        [self, shown](const BackendLogin& login) {
            OnlineProfile* p = self.get();
            if (!p) return;
            logLine("Congratulations, you made your first successful API call!");
            // Kept for listArrived, which needs the player's id to write the own line of a checked
            // list.
            p->loginPlayer_ = login.playerId;
            const auto value = ranking::uploadValue(shown.list, p->runtime().store());
            // With no value to upload, the run and the display name are skipped too, and the list
            // is fetched directly.
            if (!value) return p->requestList(shown, login.ticket);
            Backend* b = p->runtime().service<Backend>();
            if (!b) return;
            const std::string ticket = login.ticket;
            b->updateStatistic(
                ticket, ranking::statisticName(shown.list), *value,
                [self, shown, ticket, value = *value](const Backend::Nothing&) {
                    if (OnlineProfile* p = self.get()) p->sendBestRun(shown, ticket, value);
                },
                [self](const BackendError& e) {
                    if (self) logLine(e.report());
                });
        },
        [self](const BackendError& e) {
            if (OnlineProfile* p = self.get()) p->loginFailed(e);
        });
}

// Offers the kept run for checking, together with the value just uploaded. No source, an empty run
// or no backend leads straight on to uploaded.
void OnlineProfile::sendBestRun(Shown shown, const std::string& ticket, int32_t value) {
    BestRunSource* source = runtime().service<BestRunSource>();
    Backend* b = runtime().service<Backend>();
    const std::string run = source ? source->runToSend(shown.list) : std::string();
    if (run.empty() || !b) return uploaded(shown, ticket);
    Handle<OnlineProfile> self(this);
    b->submitVerifiedRun(
        ticket, run, value,
        [self, shown, ticket, run](const VerifiedRun& v) {
            OnlineProfile* p = self.get();
            if (!p) return;
            logLine("Checked run ranked: " + v.statistic + " " + std::to_string(v.value));
            // The source is looked up again, since the answer comes later. It gets the same text
            // that was sent, so it can tell which run was ranked.
            if (BestRunSource* source = p->runtime().service<BestRunSource>()) source->accepted(shown.list, run);
            p->uploaded(shown, ticket);
        },
        [self, shown, ticket](const BackendError& e) {
            OnlineProfile* p = self.get();
            if (!p) return;
            logLine("Checked run not ranked: " + e.report());
            // A run that was not ranked must not keep the player from the list, so the chain
            // continues as after a success. accepted is not called, so the source is not told the
            // run was ranked.
            p->uploaded(shown, ticket);
        });
}

// Reached whether or not a run was sent. It sends the stored name before the list is requested, so
// the display name is updated first.
void OnlineProfile::uploaded(Shown shown, const std::string& ticket) {
    logLine("User statistics updated");
    Backend* b = runtime().service<Backend>();
    if (!b) return;
    Handle<OnlineProfile> self(this);
    b->updateDisplayName(
        ticket, keys::playerName.get(runtime().store()),
        [self, shown, ticket](const std::string&) {
            if (OnlineProfile* p = self.get()) p->requestList(shown, ticket);
        },
        [self](const BackendError& e) {
            if (!self) return;
            logLine("Got error setting user data Ancestor to Arthur");
            logLine(e.report());
        });
}

void OnlineProfile::requestList(Shown shown, const std::string& ticket) {
    // Reset before the request, because listArrived numbers its rows from this counter.
    howmanys = 0;
    Backend* b = runtime().service<Backend>();
    if (!b) return;
    Handle<OnlineProfile> self(this);
    std::string statistic = ranking::statisticName(shown.list);
    // The checked list is a statistic of its own, named like the plain one plus "_verified".
    if (shown.checked) statistic += "_verified";
    b->leaderboard(
        ticket, statistic, 0, kListLength,
        [self, shown](const Leaderboard& board) {
            if (OnlineProfile* p = self.get()) p->listArrived(shown, board);
        },
        // The list stays as it was, and so does the waiting indicator.
        [](const BackendError&) {});
    // The plain quarter list shows its menu at once, before the answer. The others wait for
    // listArrived, whose condition is the exact opposite of this one.
    if (shown.list == ranking::List::Quarter && !shown.checked) moveTo(scene(), names::kRankingMenu, kShown);
}

void OnlineProfile::listArrived(Shown shown, const Leaderboard& board) {
    Scene& s = scene();
    const ranking::List list = shown.list;
    logLine("Leaderboard version: " + std::to_string(board.version));
    // On a checked list the own line comes from the board and the logged-in player's id, on a
    // plain list from the local store.
    if (auto* own = findOn<UiText>(s, names::kOwnScore))
        own->text = shown.checked ? ranking::ownCheckedLine(list, board, loginPlayer_)
                                  : ranking::ownLine(list, runtime().store());
    if (auto* title = findOn<UiText>(s, names::kRankingTitle)) title->text = shown.checked ? "CHECKED RUNS" : "RANKINGS";
    // Removes every labelled indicator, since each start of the chain can add another.
    for (Object* o : s.findAllWithLabel(names::kWaitingLabel)) s.remove(o);
    if (list != ranking::List::Quarter || shown.checked) moveTo(s, names::kRankingMenu, kShown);
    // Comes before the rows are written, so a row that also carries this tag keeps its new text.
    for (Object* o : s.findAllWithLabel(names::kDailyTag))
        if (Object* first = o->child(0))
            if (auto* t = first->get<UiText>()) t->text.clear();
    Object* rows = s.find(names::kRankingRows);
    for (const LeaderboardEntry& e : board.entries) {
        // The zero-based place of the entry, used both as the row's child index and in the row's
        // text.
        const int n = howmanys;
        logLine(ranking::logLine(list, n, e.displayName, e.value));
        Object* row = rows ? rows->child(static_cast<size_t>(n)) : nullptr;
        Object* first = row ? row->child(0) : nullptr;
        UiText* text = first ? first->get<UiText>() : nullptr;
        // The first missing row, child or text ends the filling. With 100 entries and 50 usable
        // rows, 50 are written, the rest are left out and howmanys stays at 50, where the clearing
        // below begins.
        if (!text) break;
        text->text = ranking::rowText(list, n, e.displayName, e.value);
        ++howmanys;
    }
    // A shorter list than the one before leaves none of that one's rows;
    // an empty checked list says how a time gets on it.
    for (size_t n = static_cast<size_t>(howmanys); rows && n < rows->childCount(); ++n)
        if (Object* first = rows->child(n)->child(0))
            if (auto* t = first->get<UiText>())
                t->text = shown.checked && n == 0 ? "No checked runs yet"
                                                  : std::string();
}

}  // namespace fd
