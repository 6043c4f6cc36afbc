#ifndef VLC_HTTPGET_H
#define VLC_HTTPGET_H

#include <cstddef>

#include "host/estring.h"

// Where an answer's body goes, piece by piece as it arrives. A big folder's
// listing is tens of megabytes: read as it comes, it need not be held whole.
class AnswerSink
{
public:
	virtual ~AnswerSink() = default;
	// The next bytes of the body, in order.
	virtual void take(const char *data, size_t size) = 0;
};

// The libcurl write callback of both GET clients: appends the delivered bytes to
// the eString that answer points to and takes them all, so that libcurl never
// ends a transfer on the callback's account.
size_t CurlDummyWrite(void *data, size_t size, size_t count, void *answer);

// What a client makes of an answer with an HTTP status of 400 or more.
enum class HttpErrorStatus
{
	deliverBody, // the error page becomes the answer, the transfer succeeds
	failTransfer, // the transfer fails and the answer stays empty
};

// One blocking GET of url with credentials "user:pass" (none when empty); the
// body lands in answer. Returns the libcurl result code (0 = success); the
// answer's HTTP status goes to httpStatus when given (0 without an answer).
int httpGet(const eString &url, const eString &credentials, eString &answer, HttpErrorStatus errors,
	long timeoutSeconds, long *httpStatus = nullptr);
// The same with the body handed to sink as it arrives.
int httpGet(const eString &url, const eString &credentials, AnswerSink &sink, HttpErrorStatus errors,
	long timeoutSeconds, long *httpStatus = nullptr);

// One blocking GET of path (quoted, with its leading slash) on VLC's web
// interface at address:port with credentials "user:pass" (none when empty); the
// body lands in answer. Returns the libcurl result code (0 = success). The
// calling thread is blocked for at most timeoutSeconds.
int vlcGetRequest(const eString &address, const eString &port, const eString &credentials, const eString &path,
	eString &answer, HttpErrorStatus errors, long timeoutSeconds, long *httpStatus = nullptr);
int vlcGetRequest(const eString &address, const eString &port, const eString &credentials, const eString &path,
	AnswerSink &sink, HttpErrorStatus errors, long timeoutSeconds, long *httpStatus = nullptr);

#endif
