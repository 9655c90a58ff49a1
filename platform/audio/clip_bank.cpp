// The clip bank: every clip the game names, made on first use and kept for
// the life of the program.
#include <map>
#include <memory>

#include "platform/audio.hpp"
#include "platform/audio/clips.hpp"

namespace fd {
namespace {

struct Bank {
    std::vector<const audio::Recipe*> recipes;
    std::vector<std::string> names;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> made;
};

Bank& bank() {
    static Bank b = [] {
        Bank nb;
        for (const auto* family : {&audio::engineRecipes(), &audio::musicRecipes(), &audio::effectRecipes()})
            for (const audio::Recipe& r : *family) {
                nb.recipes.push_back(&r);
                nb.names.emplace_back(r.name);
            }
        return nb;
    }();
    return b;
}

}  // namespace

const std::vector<std::string>& audioClipNames() { return bank().names; }

const AudioClip* findAudioClip(std::string_view name) {
    Bank& b = bank();
    if (auto it = b.made.find(name); it != b.made.end()) return it->second.get();
    for (const audio::Recipe* r : b.recipes) {
        if (name != r->name) continue;
        auto clip = std::make_unique<AudioClip>();
        clip->name = r->name;
        clip->sampleRate = audio::kRate;
        clip->samples = r->make();
        clip->loop = r->loop;
        const AudioClip* out = clip.get();
        b.made.emplace(clip->name, std::move(clip));
        return out;
    }
    return nullptr;
}

}  // namespace fd
