#include "vlc/httpget.h"

#include <curl/curl.h>

size_t CurlDummyWrite(void *data, size_t size, size_t count, void *answer)
{
	size_t bytes = size * count;
	static_cast<eString *>(answer)->append(static_cast<const char *>(data), bytes);
	return bytes;
}

int httpGet(const eString &url, const eString &credentials, eString &answer, HttpErrorStatus errors,
	long timeoutSeconds, long *httpStatus)
{
	answer.clear();
	if (httpStatus)
		*httpStatus = 0;
	CURL *curl = curl_easy_init();
	if (!curl)
		return CURLE_FAILED_INIT;
	curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
	curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CurlDummyWrite);
	curl_easy_setopt(curl, CURLOPT_FILE, &answer);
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

int vlcGetRequest(const eString &address, const eString &port, const eString &credentials, const eString &path,
	eString &answer, HttpErrorStatus errors, long timeoutSeconds, long *httpStatus)
{
	// The path is taken as it stands: the caller has quoted what needs quoting,
	// and it begins with the slash that separates it from the port.
	return httpGet("http://" + address + ":" + port + path, credentials, answer, errors, timeoutSeconds, httpStatus);
}
