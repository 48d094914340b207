// The session record: the print session asked once and cached, settings and
// page format asked anew at every use.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "pdecore/CoreSession.h"

namespace {

using coretest::DialogJob;

// Checks how the record fetches the dialog's objects through its callback, using call counts to
// tell a cached answer from a fresh one. The print session is stored in the record after the first
// request, while settings and page format go back to the callback each time. The remaining tests
// cover failed requests, which return -1 or null, and access to the context.
TEST(CoreSession, PrintSessionIsAskedOnceAndCached) {
  DialogJob job(nullptr);
  EXPECT_EQ(job.record.session, nullptr);
  EXPECT_EQ(OVGetPMPrintSession(&job.record), job.session());
  EXPECT_EQ(OVGetPMPrintSession(&job.record), job.session());
  EXPECT_EQ(job.callback()->callCount(PDEPluginCallback::kPrintSession), 1u);
  // The first call also filled the record's own field, which was null before; that is where the
  // second call finds its answer.
  EXPECT_EQ(job.record.session, job.session());
  EXPECT_EQ(OVGetPMPrintSession(nullptr), nullptr);
}

TEST(CoreSession, SettingsAndPageFormatAreAskedAtEveryUse) {
  DialogJob job(nullptr);
  PMPrintSettings settings = nullptr;
  EXPECT_EQ(OVGetPrintSettings(&job.record, &settings), noErr);
  EXPECT_EQ(settings, job.settings());

  PMPrintSettings replacement = nullptr;
  PMCreatePrintSettings(&replacement);
  job.callback()->setPrintSettings(replacement);
  EXPECT_EQ(OVGetPrintSettings(&job.record, &settings), noErr);
  // Had the first settings been cached, this would still be the old object. The count of 2 below
  // matches the two requests.
  EXPECT_EQ(settings, replacement);
  EXPECT_EQ(job.callback()->callCount(PDEPluginCallback::kPrintSettings), 2u);
  // Gives up the reference obtained from PMCreatePrintSettings, once the last comparison is done.
  PMRelease(replacement);

  PMPageFormat format = nullptr;
  EXPECT_EQ(OVGetPageFormat(&job.record, &format), noErr);
  EXPECT_EQ(OVGetPageFormat(&job.record, &format), noErr);
  EXPECT_NE(format, nullptr);
  EXPECT_EQ(job.callback()->callCount(PDEPluginCallback::kPageFormat), 2u);
}

TEST(CoreSession, MissingRecordOrOutArgumentAsksNothing) {
  DialogJob job(nullptr);
  PMPrintSettings settings = nullptr;
  PMPageFormat format = nullptr;
  EXPECT_EQ(OVGetPrintSettings(&job.record, nullptr), -1);
  EXPECT_EQ(OVGetPageFormat(&job.record, nullptr), -1);
  EXPECT_EQ(OVGetPrintSettings(nullptr, &settings), -1);
  EXPECT_EQ(OVGetPageFormat(nullptr, &format), -1);
  // The arguments are checked before the callback is asked, so four refused calls leave both
  // counters at 0.
  EXPECT_EQ(job.callback()->callCount(PDEPluginCallback::kPrintSettings), 0u);
  EXPECT_EQ(job.callback()->callCount(PDEPluginCallback::kPageFormat), 0u);
}

// A dialog that holds no settings is a failure, not a success with nothing.
TEST(CoreSession, NoAnswerIsAFailure) {
  PDECoreSession record;
  auto empty = CFRef<PDEPluginCallback*>::adopt(new PDEPluginCallback());
  record.object = empty.get();
  DialogJob other(nullptr);
  // Starts from a real object, so the null check below proves that a failed request clears the
  // caller's variable instead of leaving an old value in it.
  PMPrintSettings settings = other.settings();
  EXPECT_EQ(OVGetPrintSettings(&record, &settings), -1);
  EXPECT_EQ(settings, nullptr);
  EXPECT_EQ(OVGetPMPrintSession(&record), nullptr);
  // With no callback object at all the result is the same -1 as with a callback that has nothing
  // to give.
  record.object = nullptr;
  EXPECT_EQ(OVGetPrintSettings(&record, &settings), -1);
}

TEST(CoreSession, ContextIsTheRecordsOwn) {
  DialogJob job(nullptr);
  EXPECT_EQ(OVPDECoreGetContextArgument(&job.record), &job.context);
  EXPECT_EQ(OVPDECoreGetContextArgument(nullptr), nullptr);
}

}  // namespace
