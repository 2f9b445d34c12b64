#include "content/frontend/selection_video_button.h"

#include "kits/ads/ad_service.h"
#include "platform/prefs.h"
#include "progress/keys.h"

using namespace platform;

void SelectionVideoButton::Watch() {
    listen();
    if (!kits::AdService::showRewardedVideo(this)) Log::info("No rewarded video to show; nothing is unlocked");
}

// Listening starts with the first request and lasts as long as the button,
// so a reward still arrives when the button's panel closed meanwhile.
void SelectionVideoButton::listen() {
    kits::AdService* ads = kits::AdService::get();
    if (!ads || (m_listener && m_service.get() == ads)) return;
    m_service = Ref<kits::AdService>(ads);
    const Ref<SelectionVideoButton> self(this);
    m_listener = ads->onRewardEarned.add([self](Ref<Component> requester) {
        SelectionVideoButton* me = self.get();
        if (!me || requester.get() != me) return;
        const int index = me->shown ? me->shown() : me->arg;
        PrefsTransaction save;
        // The keys are the scene's: one of the table's, named when the button was built.
        if (!me->ownKey.empty()) progress::Key<int>(me->ownKey.c_str(), 0).set(1);
        if (!me->ownPrefix.empty() && index >= 0) progress::NumberedKey<int>(me->ownPrefix.c_str(), 0).set(index, 1);
        save.commit();
        Component* t = me->target.get();
        if (!t || me->op.empty()) return;
        if (index >= 0) t->call(me->op, Value(index));
        else t->call(me->op);
    });
}

void SelectionVideoButton::onDestroy() {
    if (kits::AdService* ads = m_service.get(); ads && m_listener) ads->onRewardEarned.remove(m_listener);
    m_listener = 0;
}

MECHDRIVE_CLASS(SelectionVideoButton) {
    cls.field("target", &SelectionVideoButton::target).field("op", &SelectionVideoButton::op)
        .field("arg", &SelectionVideoButton::arg)
        .field("ownKey", &SelectionVideoButton::ownKey)
        .field("ownPrefix", &SelectionVideoButton::ownPrefix).op("Watch", &SelectionVideoButton::Watch);
}
