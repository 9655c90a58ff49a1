/*
 * Assembles the objects the ads need: a placement object for a scene, with the garage's video
 * button on request, and a separate consent scene. No ad logic runs here. The buttons are wired to
 * a target object and an operation name given as a string, so AdPlacements and ConsentDialog do
 * the work when a button is pressed. Renaming an operation therefore means changing the string
 * here as well.
 */
#include "content/ad_content.hpp"

#include "ads/ad_placements.hpp"
#include "ads/consent_dialog.hpp"
#include "content/game_links.hpp"
#include "content/menu_style.hpp"
#include "content/ride_hud_parts.hpp"
#include "engine/scene.hpp"
#include "platform/render.hpp"
#include "platform/ui.hpp"
#include "state/names.hpp"

namespace fd {

using namespace menu_style;

void addAdPlacements(Scene& s, Object& canvas, bool garage) {
    Object& placements = s.create(names::kAdPlacements);
    placements.add<AdPlacements>();
    // Scenes other than the garage stop here with the placement object alone; the canvas is then
    // left untouched.
    if (!garage) return;
    // The garage's offer: a house video that pays 20 000 coins once watched;
    // in the left column, clear of the windows in the middle.
    Object& offer = uiButton(s, canvas, names::kGarageAdButton, {-545, -120}, {170, 70}, "", &placements,
                             "ShowRewardedAd");
    offer.get<UiImage>()->color = kDarkButton;
    offer.get<UiImage>()->outlineColor = kAmber;
    offer.get<UiImage>()->style = UiImageStyle::Panel;
    // The button is created with an empty label, and its first child holds the text, so the
    // two-line caption is written and styled through that child.
    UiText& caption = hud::text(*offer.child(0));
    caption.text = "Watch a video\n+20 000 coins";
    caption.fontSize = 18;
    caption.bold = true;
    caption.color = kAmber;
}

void buildConsentScene(Scene& s) {
    s.create("Main Camera").setPosition({0, 2, -6});
    Object& canvas = uiCanvas(s);
    Object& backdrop = uiObject(s, canvas, "consentbackdrop", {0, 0}, {4000, 4000});
    backdrop.add<UiImage>(Color{0.05f, 0.06f, 0.09f, 1});
    Object& dialog = uiPanel(s, canvas, "consentdialog", {0, 0}, {860, 540});
    auto& consent = dialog.add<ConsentDialog>();
    // A failed load of the links is not reported: the dialog is still built, and privacyAddress
    // keeps the value ConsentDialog gave it.
    std::string error;
    if (loadGameLinks(error)) consent.privacyAddress = gameLinks().privacyPolicy;
    hud::label(s, dialog, "consenttitle", {0, 220}, {760, 60}, "YOUR ADS, YOUR CHOICE", 36, true, kAmber);
    hud::label(s, dialog, "consenttext", {0, 110}, {760, 150},
               "Fifty Drag shows its own house ads: new tracks, mopeds and the online race. "
               "Personalised ads pick what to show from what you ride; ads that are not personalised "
               "are picked at random. Nothing leaves this computer either way.",
               22, false, kWhite);
    Object& yes = uiButton(s, dialog, "consentyes", {-200, -40}, {340, 80}, "Personalised ads", &dialog,
                           "choosepersonalised");
    hud::text(*yes.child(0)).fontSize = 24;
    Object& no = uiButton(s, dialog, "consentno", {200, -40}, {340, 80}, "Not personalised", &dialog, "choosegeneral");
    no.get<UiImage>()->color = kDarkButton;
    no.get<UiImage>()->outlineColor = kAmber;
    hud::text(*no.child(0)).color = kWhite;
    hud::text(*no.child(0)).fontSize = 24;
    // Starts empty as a reserved line between the two choices and the bottom row of buttons.
    hud::label(s, dialog, "consentchoice", {0, -120}, {760, 40}, "", 20, false, kDim);
    Object& privacy = uiButton(s, dialog, "consentprivacy", {-200, -205}, {300, 60}, "Privacy policy", &dialog,
                               "openprivacy");
    privacy.get<UiImage>()->color = kDarkButton;
    hud::text(*privacy.child(0)).color = kAmber;
    Object& back = uiButton(s, dialog, "consentclose", {200, -205}, {300, 60}, "Back", &dialog, "closeconsent");
    back.get<UiImage>()->color = kDarkButton;
    hud::text(*back.child(0)).color = kWhite;
}

}  // namespace fd
