#include "online/online_profile.hpp"

#include "engine/handle.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "garage/ui_lookup.hpp"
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
                              {"opennamemenu", &OnlineProfile::opennamemenu},
                              {"savename", &OnlineProfile::savename},
                              {"savename2", &OnlineProfile::savename2},
                              {"reggauspalvelimeenjatallennus", &OnlineProfile::reggauspalvelimeenjatallennus},
                              {"loginpalvelimeenjalataus", &OnlineProfile::loginpalvelimeenjalataus}});
}

void OnlineProfile::onCreated() {
    if (loading.empty()) loading = names::kWaitingTemplate;
}

void OnlineProfile::gotoleadernow() { openList(ranking::List::Quarter, 0); }
void OnlineProfile::gotoleadernow3() { openList(ranking::List::Wins, 0); }
void OnlineProfile::gotoleadernow4() { openList(ranking::List::Eighth, kIndicatorRaised); }
void OnlineProfile::gotoleadernow4b() { openList(ranking::List::Manual, kIndicatorRaised); }

void OnlineProfile::openList(ranking::List list, float indicatorY) {
    if (keys::playerName.present(runtime().store()))
        rankingChain(list, indicatorY);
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
    if (UiInputField* field = nameField(s))
        field->text = "Bomber" + std::to_string(runtime().random().rangeInclusive(0, 999998));
}

void OnlineProfile::saveName() {
    Scene& s = scene();
    UiInputField* field = nameField(s);
    if (!field) return;
    const std::string name = field->text;
    keys::playerName.set(runtime().store(), name);
    moveTo(s, names::kNameMenu, kNameMenuAway);
    if (auto* t = findOn<UiText>(s, names::kNameText)) t->text = name;
}

void OnlineProfile::savename() {
    saveName();
    rankingChain(ranking::List::Quarter, 0);
}

void OnlineProfile::savename2() {
    if (Object* sounds = scene().find(names::kEffectsSound)) sounds->sendMessage(names::kButtonSound);
    saveName();
}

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

void OnlineProfile::rankingChain(ranking::List list, float indicatorY) {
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
    email = installationId(runtime().store());
    Handle<OnlineProfile> self(this);
    b->login(
        email, true,
        [self, list](const BackendLogin& login) {
            OnlineProfile* p = self.get();
            if (!p) return;
            logLine("Congratulations, you made your first successful API call!");
            const auto value = ranking::uploadValue(list, p->runtime().store());
            if (!value) return p->requestList(list, login.ticket);
            Backend* b = p->runtime().service<Backend>();
            if (!b) return;
            const std::string ticket = login.ticket;
            b->updateStatistic(
                ticket, ranking::statisticName(list), *value,
                [self, list, ticket](const Backend::Nothing&) {
                    if (OnlineProfile* p = self.get()) p->uploaded(list, ticket);
                },
                [self](const BackendError& e) {
                    if (self) logLine(e.report());
                });
        },
        [self](const BackendError& e) {
            if (OnlineProfile* p = self.get()) p->loginFailed(e);
        });
}

void OnlineProfile::uploaded(ranking::List list, const std::string& ticket) {
    logLine("User statistics updated");
    Backend* b = runtime().service<Backend>();
    if (!b) return;
    Handle<OnlineProfile> self(this);
    b->updateDisplayName(
        ticket, keys::playerName.get(runtime().store()),
        [self, list, ticket](const std::string&) {
            if (OnlineProfile* p = self.get()) p->requestList(list, ticket);
        },
        [self](const BackendError& e) {
            if (!self) return;
            logLine("Got error setting user data Ancestor to Arthur");
            logLine(e.report());
        });
}

void OnlineProfile::requestList(ranking::List list, const std::string& ticket) {
    howmanys = 0;
    Backend* b = runtime().service<Backend>();
    if (!b) return;
    Handle<OnlineProfile> self(this);
    b->leaderboard(
        ticket, ranking::statisticName(list), 0, kListLength,
        [self, list](const Leaderboard& board) {
            if (OnlineProfile* p = self.get()) p->listArrived(list, board);
        },
        // The list stays as it was, and so does the waiting indicator.
        [](const BackendError&) {});
    if (list == ranking::List::Quarter) moveTo(scene(), names::kRankingMenu, kShown);
}

void OnlineProfile::listArrived(ranking::List list, const Leaderboard& board) {
    Scene& s = scene();
    logLine("Leaderboard version: " + std::to_string(board.version));
    if (auto* own = findOn<UiText>(s, names::kOwnScore)) own->text = ranking::ownLine(list, runtime().store());
    for (Object* o : s.findAllWithLabel(names::kWaitingLabel)) s.remove(o);
    if (list != ranking::List::Quarter) moveTo(s, names::kRankingMenu, kShown);
    for (Object* o : s.findAllWithLabel(names::kDailyTag))
        if (Object* first = o->child(0))
            if (auto* t = first->get<UiText>()) t->text.clear();
    Object* rows = s.find(names::kRankingRows);
    for (const LeaderboardEntry& e : board.entries) {
        const int n = howmanys;
        logLine(ranking::logLine(list, n, e.displayName, e.value));
        Object* row = rows ? rows->child(static_cast<size_t>(n)) : nullptr;
        Object* first = row ? row->child(0) : nullptr;
        UiText* text = first ? first->get<UiText>() : nullptr;
        if (!text) break;
        text->text = ranking::rowText(list, n, e.displayName, e.value);
        ++howmanys;
    }
}

}  // namespace fd
