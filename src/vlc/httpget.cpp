#include "vlc/httpget.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <new>

size_t CurlDummyWrite(void *data, size_t size, size_t count, void *answer)
{
	size_t bytes = size * count;
	static_cast<eString *>(answer)->append(static_cast<const char *>(data), bytes);
	return bytes;
}

namespace
{
// What libcurl hands the write callback at a time. Its default of 16 KB makes a
// browse answer of tens of megabytes thousands of receives and appends.
constexpr long receiveBufferBytes = 512 * 1024;
// An answer that announces more than this is not reserved for in advance; it
// still arrives whole, growing as it comes.
constexpr unsigned long long largestReserve = 256ull * 1024 * 1024;

// The length an answer announces, from one header line; 0 when the line is
// another header, has no digits or announces more than largestReserve.
unsigned long long contentLength(const char *data, size_t bytes)
{
	static const char name[] = "content-length:";
	const size_t nameLength = sizeof(name) - 1;
	if (bytes <= nameLength)
		return 0;
	for (size_t i = 0; i < nameLength; ++i)
		if (std::tolower(static_cast<unsigned char>(data[i])) != name[i])
			return 0;
	unsigned long long length = 0;
	size_t i = nameLength;
	while (i < bytes && (data[i] == ' ' || data[i] == '\t'))
		++i;
	for (; i < bytes && data[i] >= '0' && data[i] <= '9' && length <= largestReserve; ++i)
		length = length * 10 + unsigned(data[i] - '0');
	return length <= largestReserve ? length : 0;
}

// Reserves the answer's room from its Content-Length, so that a long answer is
// not copied again and again as it grows. Every header is taken as it is.
size_t reserveFromHeader(char *data, size_t size, size_t count, void *answer)
{
	size_t bytes = size * count;
	unsigned long long length = contentLength(data, bytes);
	if (length > 0)
	{
		try
		{
			static_cast<eString *>(answer)->reserve(size_t(length));
		}
		catch (const std::bad_alloc &)
		{
			// Then the answer grows as it arrives.
		}
	}
	return bytes;
}

size_t writeToSink(void *data, size_t size, size_t count, void *sink)
{
	size_t bytes = size * count;
	if (bytes > 0)
		static_cast<AnswerSink *>(sink)->take(static_cast<const char *>(data), bytes);
	return bytes;
}

using CurlCallback = size_t (*)(char *, size_t, size_t, void *);
using CurlWrite = size_t (*)(void *, size_t, size_t, void *);

int perform(const eString &url, const eString &credentials, CurlWrite write, CurlCallback header, void *target,
	HttpErrorStatus errors, long timeoutSeconds, long *httpStatus)
{
	if (httpStatus)
		*httpStatus = 0;
	CURL *curl = curl_easy_init();
	if (!curl)
		return CURLE_FAILED_INIT;
	curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
	curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write);
	curl_easy_setopt(curl, CURLOPT_FILE, target);
	// Without a header function of its own, libcurl would hand the headers to
	// the write function as soon as header data is set: set only with one.
	if (header)
	{
		curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, header);
		curl_easy_setopt(curl, CURLOPT_HEADERDATA, target);
	}
	curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, receiveBufferBytes);
	if (!credentials.empty())
		curl_easy_setopt(curl, CURLOPT_USERPWD, credentials.c_str());
	curl_easy_setopt(curl, CURLOPT_FAILONERROR, errors == HttpErrorStatus::failTransfer ? 1L : 0L);
	curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
	CURLcode result = curl_easy_perform(curl);
	if (httpStatus)
		curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, httpStatus);
	curl_easy_cleanup(curl);
	return result;
}
} // namespace

int httpGet(const eString &url, const eString &credentials, eString &answer, HttpErrorStatus errors,
	long timeoutSeconds, long *httpStatus)
{
	answer.clear();
	return perform(url, credentials, CurlDummyWrite, reserveFromHeader, &answer, errors, timeoutSeconds, httpStatus);
}

int httpGet(const eString &url, const eString &credentials, AnswerSink &sink, HttpErrorStatus errors,
	long timeoutSeconds, long *httpStatus)
{
	return perform(url, credentials, writeToSink, nullptr, &sink, errors, timeoutSeconds, httpStatus);
}

int vlcGetRequest(const eString &address, const eString &port, const eString &credentials, const eString &path,
	eString &answer, HttpErrorStatus errors, long timeoutSeconds, long *httpStatus)
{
	// The path is taken as it stands: the caller has quoted what needs quoting,
	// and it begins with the slash that separates it from the port.
	return httpGet("http://" + address + ":" + port + path, credentials, answer, errors, timeoutSeconds, httpStatus);
}

int vlcGetRequest(const eString &address, const eString &port, const eString &credentials, const eString &path,
	AnswerSink &sink, HttpErrorStatus errors, long timeoutSeconds, long *httpStatus)
{
	return httpGet("http://" + address + ":" + port + path, credentials, sink, errors, timeoutSeconds, httpStatus);
}
