// The clip bank: every clip the game names, made on first use and kept for
// the life of the program; the silent clips beside them, of the lengths the
// recipes declare.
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
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> silent;  // lengths only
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

const AudioClip* findAudioClip(std::string_view name, ClipSound sound) {
    Bank& b = bank();
    auto& made = sound == ClipSound::Made ? b.made : b.silent;
    if (auto it = made.find(name); it != made.end()) return it->second.get();
    for (const audio::Recipe* r : b.recipes) {
        if (name != r->name) continue;
        auto clip = std::make_unique<AudioClip>();
        clip->name = r->name;
        clip->sampleRate = audio::kRate;
        if (sound == ClipSound::Made)
            clip->samples = r->make();
        else
            clip->silentFrames = r->frames;
        clip->loop = r->loop;
        const AudioClip* out = clip.get();
        made.emplace(clip->name, std::move(clip));
        return out;
    }
    return nullptr;
}

}  // namespace fd
