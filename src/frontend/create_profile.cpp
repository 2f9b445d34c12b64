/*
 * Turns a typed name and a picked picture into a stored profile. A pick changes only the preview,
 * the highlight and a number held in memory; the store is written when create runs, which cleans
 * the name, saves both values in one transaction and then closes the editor. Closing comes after
 * the commit so that the manager's screen is refreshed with the new values already stored. Calling
 * close on its own saves nothing.
 */
#include "frontend/create_profile.h"

#include "frontend/manger.h"
#include "progress/keys.h"

using namespace platform;

namespace {

// The length of the UTF-8 sequence starting with `lead`, 0 when it cannot start one.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, and leads above 0xF4 would pass
    // U+10FFFF. They end at 0, as does a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string create_profile::cleanName(std::string_view typed) {
    std::string out;
    size_t characters = 0;
    size_t lastSolidEnd = 0;  // where the name ends without trailing blanks
    // The limit counts characters, not bytes, and blanks between letters count too. Two blanks,
    // "Al" and two more blanks: the leading ones are skipped, out grows to 4 bytes, and
    // lastSolidEnd = 2 cuts it back to "Al".
    for (size_t i = 0; i < typed.size() && characters < kNameLimit;) {
        const auto lead = static_cast<unsigned char>(typed[i]);
        const size_t n = sequenceLength(lead);
        bool whole = n > 0 && i + n <= typed.size();
        for (size_t k = 1; whole && k < n; ++k) whole = continuation(static_cast<unsigned char>(typed[i + k]));
        if (!whole) {
            // Only one byte is given up, so the next is judged afresh: 0xC3 0x41 loses the 0xC3
            // and keeps the "A".
            ++i;
            continue;
        }
        // U+0080 to U+009F are control characters as well; in UTF-8 they are 0xC2 followed by 0x80
        // to 0x9F.
        const bool control = n == 1 ? (lead < 0x20 || lead == 0x7F)
                                    : (n == 2 && lead == 0xC2 && static_cast<unsigned char>(typed[i + 1]) < 0xA0);
        const bool blank = n == 1 && lead == ' ';
        if (!control && !(blank && out.empty())) {
            out.append(typed.substr(i, n));
            ++characters;
            if (!blank) lastSolidEnd = out.size();
        }
        i += n;
    }
    out.resize(lastSolidEnd);
    return out;
}

void create_profile::onStart() {
    if (!progress::keys::PlayerName.present()) {
        progress::keys::PlayerName.set(manger::kDefaultName);
        return;
    }
    int index = progress::keys::profile_pic.get();
    if (index < 0 || index >= static_cast<int>(images.size())) {
        // -1 is what create stores for "none picked", so it falls back to the first picture
        // without a warning as long as there is one.
        if (index != -1 || images.empty()) {
            Log::warning("create_profile: profile_pic " + std::to_string(index) + " is not one of the " +
                         std::to_string(images.size()) + " pictures; the preview shows the first");
        }
        index = 0;
    }
    Image* picture = index < static_cast<int>(images.size()) ? images[static_cast<size_t>(index)].get() : nullptr;
    if (Image* preview = profile_pic.get(); preview && picture) preview->sprite = picture->sprite;
}

void create_profile::pictures_clicked(int i) {
    if (i < 0 || i >= static_cast<int>(images.size())) {
        Log::warning("create_profile: there is no picture " + std::to_string(i));
        return;
    }
    profile_pic_selected_no = i;
    Image* picture = images[static_cast<size_t>(i)].get();
    if (Image* preview = profile_pic.get(); preview && picture) preview->sprite = picture->sprite;
    // Every highlight goes off first, since the previous pick is not looked up. The list may be
    // shorter than images, hence the second range check.
    for (const auto& h : highlighter_images) {
        if (Object* o = h.get()) o->setActive(false);
    }
    if (i < static_cast<int>(highlighter_images.size())) {
        if (Object* o = highlighter_images[static_cast<size_t>(i)].get()) o->setActive(true);
    }
}

void create_profile::create() {
    std::string name = cleanName(inputField ? inputField->text : std::string());
    if (name.empty() || name == kPlaceholder) name = kUnnamed;
    PrefsTransaction save;
    progress::keys::PlayerName.set(name);
    // The picture is the player's own choice: saving a new name without
    // picking one keeps the picture stored before. Only a first profile
    // with no picture at all stores "none" (-1), which the screen shows as 0.
    if (profile_pic_selected_no >= 0 || !progress::keys::profile_pic.present())
        progress::keys::profile_pic.set(profile_pic_selected_no);
    save.commit();
    close();
}

void create_profile::close() {
    if (Object* m = manager_obj.get()) {
        if (auto* screen = m->getComponent<manger>()) screen->show_name_pic();
    }
    object().setActive(false);
}

MECHDRIVE_CLASS(create_profile) {
    cls.field("images", &create_profile::images)
        .field("highlighter_images", &create_profile::highlighter_images)
        .field("inputField", &create_profile::inputField)
        .field("profile_pic", &create_profile::profile_pic)
        .field("profile_pic_selected_no", &create_profile::profile_pic_selected_no)
        .field("manager_obj", &create_profile::manager_obj)
        .op("pictures_clicked", &create_profile::pictures_clicked)
        .op("create", &create_profile::create)
        .op("close", &create_profile::close);
}
