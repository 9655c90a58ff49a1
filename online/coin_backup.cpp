// The coin backup and restore of the online profile: the backend account
// of the platform sign-in keeps the coin count as user data "coins".
#include "engine/handle.hpp"
#include "engine/log.hpp"
#include "engine/runtime.hpp"
#include "garage/ui_lookup.hpp"
#include "online/online_profile.hpp"
#include "online/platform_account.hpp"
#include "platform/store.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"
#include "state/save_keys.hpp"
#include "state/worlds.hpp"

namespace fd {
namespace {

// A restore sets the unlock entries numbered 1 to 17 for mopeds, and 1 to 9 for tracks, to 0. An
// entry numbered past these limits would keep its value through a restore.
constexpr int kMopedUnlocks = 17;
constexpr int kTrackUnlocks = 9;
// Fewer characters than this: the player has not signed in.
constexpr size_t kShortestId = 4;

}  // namespace

// Does nothing when the scene has no such text, so callers can report a result without checking
// first.
void OnlineProfile::showResult(const std::string& text) {
    if (auto* t = findOn<UiText>(scene(), names::kBackupResult)) t->text = text;
}

// Returns the sign-in id or, after telling the player to sign in, an empty string. A scene without
// the sign-in component gives an empty id and takes the same path. An id of 3 characters is
// refused, one of 4 passes.
std::string OnlineProfile::backupId() {
    auto* account = findOn<LeaderboardManager>(scene(), names::kSignIn);
    const std::string id = account ? account->email : std::string();
    if (id.size() < kShortestId) {
        showResult("Sign in first to keep your coins online");
        return {};
    }
    return id;
}

// The shared first half of backup and restore: finds the id, logs in and hands the ticket to
// `next`. `next` runs only after a successful login, with the profile still there and a backend
// present, which is why both callers use the backend service without a null check.
void OnlineProfile::backupLogin(const char* failedText, std::function<void(OnlineProfile&, const std::string&)> next) {
    const std::string id = backupId();
    if (id.empty()) return;
    Backend* b = backend();
    if (!b) return;
    email = id;
    // The answer may come after the profile is gone, so the callbacks hold a handle and look the
    // profile up again instead of capturing `this`.
    Handle<OnlineProfile> self(this);
    const std::string text = failedText;
    b->login(
        id, true,
        [self, next](const BackendLogin& login) {
            OnlineProfile* p = self.get();
            if (!p) return;
            logLine("Congratulations, you made your first successful API call!");
            if (p->runtime().service<Backend>()) next(*p, login.ticket);
        },
        [self, text](const BackendError& e) {
            OnlineProfile* p = self.get();
            if (!p) return;
            p->loginFailed(e);
            p->showResult(text + ": no connection to the server");
        });
}

void OnlineProfile::reggauspalvelimeenjatallennus() {
    backupLogin("The backup failed", [](OnlineProfile& p, const std::string& ticket) {
        Handle<OnlineProfile> self(&p);
        // Read once, after the login, and captured, so the number in the message is the number
        // sent even if the coins change before the answer.
        const int32_t count = keys::coins.get(p.runtime().store());
        p.runtime().service<Backend>()->updateUserData(
            ticket, {{"coins", std::to_string(count)}},
            [self, count](const Backend::Nothing&) {
                OnlineProfile* p = self.get();
                if (!p) return;
                logLine("Successfully updated user data");
                p->showResult("Backed up " + std::to_string(count) + " coins");
            },
            [self](const BackendError& e) {
                OnlineProfile* p = self.get();
                if (!p) return;
                logLine("Got error setting user data Ancestor to Arthur");
                logLine(e.report());
                p->showResult("The backup failed");
            });
    });
}

void OnlineProfile::loginpalvelimeenjalataus() {
    backupLogin("The restore failed", [](OnlineProfile& p, const std::string& ticket) {
        Handle<OnlineProfile> self(&p);
        p.runtime().service<Backend>()->userData(
            ticket, {},
            [self](const Backend::UserData& data) {
                if (OnlineProfile* p = self.get()) p->backupReceived(data);
            },
            [self](const BackendError& e) {
                OnlineProfile* p = self.get();
                if (!p) return;
                logLine("Got error retrieving user data:");
                logLine(e.message.empty() ? e.report() : e.message);
                p->showResult("The restore failed");
            });
    });
}

void OnlineProfile::backupReceived(const std::map<std::string, std::string>& data) {
    logLine("Got user data:");
    if (data.empty()) {
        logLine("No user data available");
        showResult("No backup found");
        return;
    }
    for (const auto& [key, value] : data) {
        logLine("    " + key + " == " + value);
        // The member takes the raw text; the store is written only after restoredCoins has
        // accepted it below.
        if (key == "coins") coins = value;
    }
    // Data without a coin entry restores nothing: a missing count must not
    // read as 0 coins.
    if (!data.count("coins")) {
        showResult("No backup found");
        return;
    }
    // A count that is not a whole number from 0 up to the int range (a
    // fraction, a sign, a number past it) stops the restore before
    // anything is written.
    const auto count = restoredCoins(coins);
    if (!count) {
        showResult("The backup's coin count cannot be used");
        return;
    }
    Store& st = runtime().store();
    {
        // One batch, so the restored count and the cleared unlocks belong together. A backup of
        // 500 leaves 500 coins and all 26 unlock entries at 0, whatever was bought since.
        Store::Batch batch(st);
        keys::coins.set(st, *count);
        for (int k = 1; k <= kMopedUnlocks; ++k) keys::mopedUnlocked(k).set(st, 0);
        for (int k = 1; k <= kTrackUnlocks; ++k) keys::trackBought(k).set(st, 0);
    }
    // Comes after the inner block, so the batch object is destroyed before the scene change is
    // asked for.
    runtime().loadScene(scenes::kGarage);
}

}  // namespace fd
