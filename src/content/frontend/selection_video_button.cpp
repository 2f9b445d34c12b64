#include "content/frontend/selection_video_button.h"

#include "kits/ads/ad_service.h"

using namespace platform;

void SelectionVideoButton::Watch() {
    if (!kits::AdService::showRewardedVideo(this)) Log::info("No rewarded video to show; nothing is unlocked");
}

void SelectionVideoButton::onEnable() {
    kits::AdService* ads = kits::AdService::get();
    if (!ads || m_listener) return;
    const Ref<SelectionVideoButton> self(this);
    m_listener = ads->onRewardEarned.add([self](Ref<Component> requester) {
        SelectionVideoButton* me = self.get();
        if (!me || requester.get() != me) return;
        if (!me->ownKey.empty()) platform::Prefs::setInt(me->ownKey, 1);
        Component* t = me->target.get();
        if (!t || me->op.empty()) return;
        if (me->arg >= 0) t->call(me->op, Value(me->arg));
        else t->call(me->op);
    });
}

void SelectionVideoButton::onDisable() {
    if (kits::AdService* ads = kits::AdService::instance.get(); ads && m_listener) ads->onRewardEarned.remove(m_listener);
    m_listener = 0;
}

MECHDRIVE_CLASS(SelectionVideoButton) {
    cls.field("target", &SelectionVideoButton::target).field("op", &SelectionVideoButton::op)
        .field("arg", &SelectionVideoButton::arg)
        .field("ownKey", &SelectionVideoButton::ownKey).op("Watch", &SelectionVideoButton::Watch);
}
