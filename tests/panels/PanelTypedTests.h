// The typed tests that each panel's suite instantiates with its own traits,
// in the executable that links that panel's plug-in (the two plug-ins
// cannot share one). The traits name:
//   Fixture     the suite's fixture, whose bundle_ is the plug-in's bundle
//   Panel       the panel's class
//   kLogPrefix  the prefix of the panel's lines in the system log
//   Act(panel)  the panel's control action, without a sender
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelTestSupport.h"
#include "platform/Foundation.h"
#include "platform/Runtime.h"

namespace paneltest {

template <class Traits>
class PanelTypedTest : public Traits::Fixture {};

TYPED_TEST_SUITE_P(PanelTypedTest);

// Without its control table the panel's refresh, summary and control
// action each write their line to the system log and stop; the summary is
// empty, without the display order.
TYPED_TEST_P(PanelTypedTest, WithoutControlTableEachStepLogsItsLine) {
  using Panel = typename TypeParam::Panel;
  Dialog withoutPPD(nullptr);
  CFRef<NSObject*> made = CFRef<NSObject*>::adopt(NSCreateInstance(Panel::panelClass()));
  auto* panel = dynamic_cast<Panel*>(made.get());
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(panel->initWithCallback(withoutPPD.callback(), TestFixture::bundle_));
  panel->updateUI();
  CFRef<CFDictionaryRef> summary = panel->summaryInfo();
  TypeParam::Act(panel);
  const std::string prefix = TypeParam::kLogPrefix;
  EXPECT_EQ(NSLogCopyLines(),
            (std::vector<std::string>{prefix + "updateUI", prefix + "summaryInfo", prefix + "Action"}));
  EXPECT_EQ(CFDictionaryGetCount(summary.get()), 0);
}

REGISTER_TYPED_TEST_SUITE_P(PanelTypedTest, WithoutControlTableEachStepLogsItsLine);

}  // namespace paneltest
