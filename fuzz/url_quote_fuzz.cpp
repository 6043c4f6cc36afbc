// The escaping of names and paths for VLC's requests and the decoding of
// classic answers: quoting any bytes and unquoting them gives them back, and
// neither ever reads past its text.

#include <cctype>
#include <cstdint>

#include "support/fuzzhost.h"
#include "vlc/quote.h"
#include "vlc/unquote.h"
#include "vlc/vlcdialect.h"

namespace
{
bool plainInQuote(char c)
{
	return isalnum(static_cast<unsigned char>(c)) || c == ':';
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const eString text = fuzzhost::text(data, size);

	const eString quoted = quoteUrl(text);
	for (size_t i = 0; i < quoted.size(); ++i)
	{
		if (quoted[i] != '%')
		{
			FUZZ_CHECK(plainInQuote(quoted[i]), "only letters, digits and the drive colon go out unescaped");
			continue;
		}
		FUZZ_CHECK(i + 2 < quoted.size() && isxdigit(static_cast<unsigned char>(quoted[i + 1])) &&
				isxdigit(static_cast<unsigned char>(quoted[i + 2])),
			"an escape is %xx");
		i += 2;
	}
	FUZZ_CHECK(unquoteUrl(quoted) == text, "unquoting a quoted name gives the name back");

	// Any text decodes to at most as many bytes; one without escapes and plus
	// signs decodes to itself.
	const eString unquoted = unquoteUrl(text);
	FUZZ_CHECK(unquoted.size() <= text.size(), "decoding never adds bytes");
	if (text.find_first_of("%+") == eString::npos)
		FUZZ_CHECK(unquoted == text, "a text without escapes stays as it is");

	// VLC 3 reads the output chain from one query value: nothing in it may be
	// taken for a separator or the end of the address.
	const eString play = luaDialect().playRequest(quoted, text);
	size_t option = play.find("&option=");
	FUZZ_CHECK(option != eString::npos, "the chain rides in an option");
	FUZZ_CHECK(play.find_first_of("&=#+ ", option + 8) == eString::npos, "the option is one query value");
	FUZZ_CHECK(unquoteUrl(play.mid(option + 8)) == ":sout=" + text, "VLC decodes the option to the chain");
	return 0;
}
