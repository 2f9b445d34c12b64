/*
 * Counts the revive offer down frame by frame and ends it in one of two ways: at zero it tells the
 * UI manager that the level is lost, and after a rewarded video it asks for the player back.
 * startTimer marks the offer as open, and both endings clear it before they report, so one cannot
 * follow the other. While m_videoShowing is set the countdown is frozen, and either answer from
 * the ad service lifts it.
 */
#include "match/revivecontroller.h"

#include <cmath>

#include "kits/ads/ad_service.h"
#include "match/ui_manager.h"

using namespace platform;

namespace {
// Countdown units per real second.
constexpr float kCountRate = 1.2f;
// The figure shows no more than this while more is left.
constexpr float kShownCeiling = 5.0f;
}  // namespace

void revivecontroller::onEnable() {
    startTimer = true;
    TimeLeft = TotalTime;
    TimeRatio = 1.0f;
    m_videoShowing = false;
}

void revivecontroller::onFrame(const Frame& frame) {
    if (m_videoShowing) return;
    if (TimeLeft > 0.0f && startTimer) {
        // At 1.2 units a second, a TotalTime of 10 lasts about 8.3 real seconds.
        TimeLeft -= kCountRate * frame.realDt;
        TimeRatio = TotalTime > 0.0f ? std::max(0.0f, TimeLeft) / TotalTime : 0.0f;
        if (Image* bar = FillBar.get()) bar->fillAmount = TimeRatio;
        if (Text* figure = countDown.get()) {
            // With 7.3 left the figure reads 5, and with 2.6 left it reads 3.
            figure->text = TimeLeft > kShownCeiling ? "5" : std::to_string(static_cast<int>(std::lround(std::max(0.0f, TimeLeft))));
        }
    }
    if (TimeLeft <= 0.0f && startTimer) {
        startTimer = false;
        if (UIManager* ui = UIManager::instance.get()) ui->failthelevel();
    }
}

void revivecontroller::ShowReviveVideo() {
    if (m_videoShowing || !startTimer) return;
    kits::AdService* ads = kits::AdService::get();
    if (!ads) {
        Log::info("No adverts this run: the revive video cannot be shown");
        return;
    }
    // The handlers are added once per service; adding them on each press would run them several
    // times for one video.
    if (m_listening.get() != ads) {
        m_listening = Ref<Component>(ads);
        ads->onRewardEarned.add(*this, [this](Ref<Component> who) {
            if (who.get() == this) OnSuccessVideoShown();
        });
        ads->onRewardSkipped.add(*this, [this](Ref<Component> who) {
            if (who.get() == this) OnVideoSkipped();
        });
    }
    // Set before the request, so that an answer arriving inside the call clears it last.
    m_videoShowing = true;
    if (!kits::AdService::showRewardedVideo(this)) m_videoShowing = false;
}

void revivecontroller::OnSuccessVideoShown() {
    m_videoShowing = false;
    if (!startTimer) return;  // the countdown ran out first: the level is already lost
    startTimer = false;
    if (UIManager* ui = UIManager::instance.get()) ui->ReviveThePlayer();
}

void revivecontroller::OnVideoSkipped() { m_videoShowing = false; }

MECHDRIVE_CLASS(revivecontroller) {
    cls.field("FillBar", &revivecontroller::FillBar)
        .field("countDown", &revivecontroller::countDown)
        .field("startTimer", &revivecontroller::startTimer)
        .field("TimeRatio", &revivecontroller::TimeRatio)
        .field("TotalTime", &revivecontroller::TotalTime)
        .field("TimeLeft", &revivecontroller::TimeLeft)
        .op("ShowReviveVideo", &revivecontroller::ShowReviveVideo)
        .op("OnSuccessVideoShown", &revivecontroller::OnSuccessVideoShown)
        .op("OnVideoSkipped", &revivecontroller::OnVideoSkipped);
}
