/*
 * Runs CupsJob against a small IPP scheduler inside the test process, so that a test decides how
 * creating a job and sending its document are answered. Constructing the scheduler points libcups
 * at its socket, so it has to exist before the CupsJob does. Requests are answered on the socket's
 * thread, which records the job operations under a mutex; the test then compares that record with
 * the sequence it expects.
 */
#include "platform/spooler/CupsJob.h"

#include "tests/platform/spooler/ListeningSocket.h"

#include <cups/cups.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <vector>

namespace {

// A scheduler with every queue a client asks about, that answers job requests with the statuses
// a test chooses and records them. libcups talks to it while the object lives.
class ScriptedScheduler {
 public:
  ScriptedScheduler(ipp_status_t createStatus, ipp_status_t sendStatus)
      : createStatus_(createStatus), sendStatus_(sendStatus), previousServer_(cupsServer()) {
    // libcups takes a server name that starts with a slash as the path of a Unix socket. The old
    // name was copied into previousServer_ before this call replaces it.
    cupsSetServer(socket_.Path().constData());
  }
  // Pointing libcups elsewhere closes its connection to this scheduler.
  ~ScriptedScheduler() { cupsSetServer(previousServer_.constData()); }

  bool Listening() const { return socket_.Listening(); }

  // Returns a copy made under the lock, because the socket's thread may still be appending.
  std::vector<ipp_op_t> Operations() {
    const std::lock_guard lock(mutex_);
    return operations_;
  }

  static constexpr int kJobId = 7;

 private:
  void ServeConnection(int listener) {
    http_t* http = httpAcceptConnection(listener, 1);
    if (!http) return;
    // One connection can carry several requests, so it is served until it ends or the socket is
    // being destroyed.
    while (!socket_.Stopping() && Answer(http)) {
    }
    httpClose(http);
  }

  // The queue a client asks about exists, and accepts jobs.
  static void DescribePrinter(ipp_t* request, ipp_t* response) {
    const char* uri = ippGetString(ippFindAttribute(request, "printer-uri", IPP_TAG_URI), 0, nullptr);
    if (!uri) return;
    // The queue name is what follows the last slash: a URI ending in /printers/Office gives
    // Office.
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, std::strrchr(uri, '/') + 1);
    ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-uri-supported", nullptr, uri);
    ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
    ippAddBoolean(response, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
  }

  // Answers one request (job operations are recorded); false when the connection is closed or
  // broken.
  bool Answer(http_t* http) {
    // Silence for 20 ms is no failure: returning true lets ServeConnection look at Stopping()
    // again. Waiting without a limit would block the socket's destructor, which joins this thread.
    if (!httpWait(http, 20)) return true;
    char resource[HTTP_MAX_URI];
    if (httpReadRequest(http, resource, sizeof resource) != HTTP_STATE_POST) return false;
    http_status_t status;
    while ((status = httpUpdate(http)) == HTTP_STATUS_CONTINUE) {
    }
    if (status != HTTP_STATUS_OK) return false;
    if (httpGetExpect(http) == HTTP_STATUS_CONTINUE && httpWriteResponse(http, HTTP_STATUS_CONTINUE) < 0) return false;
    ipp_t* request = ippNew();
    ipp_state_t state;
    while ((state = ippRead(http, request)) != IPP_STATE_DATA && state != IPP_STATE_ERROR) {
    }
    char document[4096];
    // The document is read to its end and dropped; bytes left over would be taken for the start of
    // the next request.
    while (httpRead2(http, document, sizeof document) > 0) {
    }
    const ipp_op_t operation = ippGetOperation(request);
    ipp_t* response = ippNewResponse(request);
    if (operation == IPP_OP_GET_PRINTER_ATTRIBUTES) {
      DescribePrinter(request, response);
    } else {
      // Recorded before the response is written, so an operation is already in the list when the
      // client gets its answer.
      const std::lock_guard lock(mutex_);
      operations_.push_back(operation);
    }
    ippDelete(request);
    if (operation == IPP_OP_CREATE_JOB) {
      ippSetStatusCode(response, createStatus_);
      ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", kJobId);
    } else if (operation == IPP_OP_SEND_DOCUMENT) {
      ippSetStatusCode(response, sendStatus_);
    }
    httpClearFields(http);
    httpSetField(http, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
    // The length is measured after the last attribute is added, since it has to match what
    // ippWrite sends.
    httpSetLength(http, ippLength(response));
    const bool written = state == IPP_STATE_DATA && httpWriteResponse(http, HTTP_STATUS_OK) == 0 &&
                         ippWrite(http, response) == IPP_STATE_DATA;
    ippDelete(response);
    return written;
  }

  const ipp_status_t createStatus_;
  const ipp_status_t sendStatus_;
  QByteArray previousServer_;
  std::mutex mutex_;
  std::vector<ipp_op_t> operations_;
  // Declared last, so its thread starts when the other members exist and is joined before they are
  // destroyed.
  ListeningSocket socket_{[this](int listener) { ServeConnection(listener); }};
};

QString SmallDocument(const QTemporaryDir& dir) {
  const QString path = dir.filePath("page.pdf");
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write("%PDF-1.4\n%%EOF\n");
  return path;
}

TEST(CupsJob, AcceptedWithIgnoredOrSubstitutedAttributesIsPrinted) {
  QTemporaryDir dir;
  // This status means success but is not equal to IPP_STATUS_OK, so a comparison with that value
  // alone would take the job for refused.
  ScriptedScheduler scheduler(IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED, IPP_STATUS_OK_IGNORED_OR_SUBSTITUTED);
  ASSERT_TRUE(scheduler.Listening());
  CupsJob job("Zarno_PX-4400", "Pictavo", {{"ZRQuality", "4096"}});
  EXPECT_EQ(job.Id(), ScriptedScheduler::kJobId);
  EXPECT_TRUE(job.Submit(SmallDocument(dir)));
  EXPECT_EQ(scheduler.Operations(), (std::vector<ipp_op_t>{IPP_OP_CREATE_JOB, IPP_OP_SEND_DOCUMENT}));
}

TEST(CupsJob, RefusedDocumentCancelsTheJob) {
  QTemporaryDir dir;
  ScriptedScheduler scheduler(IPP_STATUS_OK, IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED);
  ASSERT_TRUE(scheduler.Listening());
  CupsJob job("Zarno_PX-4400", "Pictavo", {});
  ASSERT_EQ(job.Id(), ScriptedScheduler::kJobId);
  EXPECT_FALSE(job.Submit(SmallDocument(dir)));
  // The job already exists when its document is refused, so it has to be cancelled or it would
  // stay in the queue without one.
  EXPECT_EQ(scheduler.Operations(),
            (std::vector<ipp_op_t>{IPP_OP_CREATE_JOB, IPP_OP_SEND_DOCUMENT, IPP_OP_CANCEL_JOB}));
}

}  // namespace
