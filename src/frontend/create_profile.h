#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

// The profile editor: a name typed in and one of the pictures picked.
class create_profile final : public platform::Behaviour {
public:
    std::vector<platform::Ref<platform::Image>> images;  // the picture buttons
    std::vector<platform::Ref<platform::Object>> highlighter_images;
    platform::Ref<platform::InputField> inputField;
    platform::Ref<platform::Image> profile_pic;  // the preview
    int profile_pic_selected_no = -1;           // -1: none picked
    platform::Ref<platform::Object> manager_obj;

    // Names are kept short enough for every label that shows them.
    static constexpr size_t kNameLimit = 16;
    static constexpr const char* kPlaceholder = "Enter Your Name";
    static constexpr const char* kUnnamed = "Player8721";

    void pictures_clicked(int i);
    void create();
    void close();

    // The name as the game keeps it: control characters and broken UTF-8
    // dropped, blanks at either end trimmed, at most kNameLimit characters.
    // May come back empty.
    static std::string cleanName(std::string_view typed);

protected:
    void onStart() override;
};
