/*
 * Small behaviours that keep menu visuals in step with state held elsewhere. The picture tint and
 * the sky marker work again on each late frame from the current sprite name or stored choice, so
 * whoever changes those need not notify them. The panel toggle acts only when its operations are
 * called.
 */
#include "content/frontend/menu_props.h"
#include "progress/keys.h"

#include <glm/vec4.hpp>
#include <string>

using namespace platform;

void PanelToggle::Show() {
    if (Object* p = panel.get()) p->setActive(true);
}

void PanelToggle::Hide() {
    if (Object* p = panel.get()) p->setActive(false);
}

namespace {

struct Look {
    const char* sprite;
    glm::vec4 colour;
    const char* letter;
};

// The index is the picture number, and entry 0 doubles as the fallback for numbers out of range
// and unknown sprite names.
constexpr Look kLooks[AvatarTint::kPictures] = {
    {"avatar0", {1.0f, 0.55f, 0.12f, 1.0f}, "R"}, {"avatar1", {0.1f, 0.7f, 0.72f, 1.0f}, "T"},
    {"avatar2", {0.85f, 0.25f, 0.3f, 1.0f}, "X"},  {"avatar3", {0.45f, 0.4f, 0.9f, 1.0f}, "V"},
    {"avatar4", {0.35f, 0.75f, 0.3f, 1.0f}, "Z"},  {"avatar5", {0.95f, 0.8f, 0.2f, 1.0f}, "K"},
};

}  // namespace

const char* AvatarTint::spriteName(int picture) {
    return picture >= 0 && picture < kPictures ? kLooks[picture].sprite : kLooks[0].sprite;
}

void AvatarTint::onLateFrame(const Frame&) {
    Image* image = object().getComponent<Image>();
    if (!image) return;
    const Look* look = &kLooks[0];
    for (const Look& l : kLooks) {
        if (image->sprite == l.sprite) look = &l;
    }
    image->color = look->colour;
    if (Text* t = initial.get()) t->text = look->letter;
}

void SkyChoiceMarker::onLateFrame(const Frame&) {
    const int chosenSky = progress::keys::map_is.get();
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Empty references are skipped, and a stored value matching no index leaves every button
        // in the `other` colour.
        if (Image* img = buttons[i].get()) img->color = static_cast<int>(i) == chosenSky ? chosen : other;
    }
}

MECHDRIVE_CLASS(SkyChoiceMarker) { cls.field("buttons", &SkyChoiceMarker::buttons); }
MECHDRIVE_CLASS(PanelToggle) {
    cls.field("panel", &PanelToggle::panel).op("Show", &PanelToggle::Show).op("Hide", &PanelToggle::Hide);
}
MECHDRIVE_CLASS(AvatarTint) { cls.field("initial", &AvatarTint::initial); }
