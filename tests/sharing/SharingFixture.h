/*
 * Prepares and undoes the process-wide state that sharing tests depend on. SetUp resets SharingKit
 * before registering the sharers, then simulates a connection and swaps in the mail composer;
 * TearDown dismisses alerts before it restores the rest. Tests act through SharingKit and then
 * read launcher and browser.
 */
#pragma once
// The application's sharers registered in a fresh home, online, with nothing opened or launched
// for real: a recording address opener and a mail composer whose xdg-email a recording launcher
// stands in for.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/foundation/MainThread.h"
#include "platform/net/Reachability.h"
#include "platform/services/MailComposer.h"
#include "platform/services/SharingKit.h"
#include "platform/services/XdgMailComposer.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Alert.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "sharing/Sharers.h"
#include "support/RecordingServices.h"

class SharingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::services::SharingKit::resetForTesting();
        Sharers::registerAll();
        platform::net::Reachability::simulateStatusForTesting(platform::net::Reachability::ReachableViaWiFi);
        // The composer shares the launcher with the fixture, so a test sees its launches in
        // launcher->launched. The replaced composer is kept for TearDown.
        previousComposer_ = platform::services::MailComposer::setSharedForTesting(
            std::make_shared<platform::services::XdgMailComposer>(launcher));
    }
    // Answering one alert may bring up another, so the loop asks again, running pending work each
    // time, until none is visible.
    void TearDown() override {
        while (alertShown()) platform::ui::Alert::answer(0);
        platform::services::MailComposer::setSharedForTesting(previousComposer_);
        platform::net::Reachability::endSimulationForTesting();
        platform::services::SharingKit::resetForTesting();
    }

    // Pending main-thread work runs first, otherwise an alert still waiting there would be missed.
    static bool alertShown() {
        platform::MainThread::runPending();
        return platform::ui::Alert::isVisible();
    }
    static std::shared_ptr<platform::ui::Image> picture() {
        platform::ui::Bitmap bitmap(64, 48);
        platform::ui::Canvas(bitmap).fill(platform::ui::Rect(0, 0, 64, 48), platform::ui::Color::rgb255(30, 90, 200));
        return bitmap.makeImage();
    }

    // Declared first, so it is constructed before the other members and destroyed after them.
    platform::test::TempHome home;
    testsupport::FakeXdgEmail xdgEmail;
    std::shared_ptr<testsupport::RecordingLauncher> launcher = std::make_shared<testsupport::RecordingLauncher>();
    testsupport::OpenerScope browser;

private:
    std::shared_ptr<platform::services::MailComposer> previousComposer_;
};
