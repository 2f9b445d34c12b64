#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/platform.h"
#include "support/engine_fixture.h"

// A selection panel's pieces, made plainly: models, buttons, labels and
// stat bars, so each test builds the panel it needs in a few lines.
class SelectionTest : public mdtest::EngineTest {
protected:
    platform::Object& make(platform::Scene& s, const std::string& name, platform::Object* parent = nullptr,
                           bool active = true) {
        platform::Object& o = s.createObject(name, parent);
        o.setActive(active);
        return o;
    }
    platform::Ref<platform::Object> ref(platform::Scene& s, const std::string& name, bool active = true) {
        return platform::Ref<platform::Object>(&make(s, name, nullptr, active));
    }
    platform::Ref<platform::Text> label(platform::Scene& s, const std::string& name) {
        return platform::Ref<platform::Text>(&make(s, name).addComponent<platform::Text>());
    }
    std::vector<platform::Ref<platform::Object>> models(platform::Scene& s, const std::string& prefix, int n) {
        std::vector<platform::Ref<platform::Object>> out;
        for (int i = 0; i < n; ++i) out.push_back(ref(s, prefix + std::to_string(i), false));
        return out;
    }
    std::vector<platform::Ref<platform::Image>> bars(platform::Scene& s, int n) {
        std::vector<platform::Ref<platform::Image>> out;
        for (int i = 0; i < n; ++i) out.emplace_back(&make(s, "Bar" + std::to_string(i)).addComponent<platform::Image>());
        return out;
    }
    static bool active(const platform::Ref<platform::Object>& o) { return o && o->activeInHierarchy(); }
    // Frames enough for any stat bar to reach its amount.
    void settle() { frames(150); }
};
