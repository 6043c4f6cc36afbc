// The Lua web interface of VLC 2 and 3.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "vlc/basicauth.h"
#include "vlc/vlcdialect.h"

namespace
{
// An ISO 639 code as the settings hold it: two or three lower-case letters;
// anything else would reach VLC's option parser as it stands.
bool isLanguageCode(const eString &code)
{
	if (code.size() < 2 || code.size() > 3)
		return false;
	for (char c : code)
		if (c < 'a' || c > 'z')
			return false;
	return true;
}

// A query value as VLC's Lua interface reads it: it decodes every %XX, takes
// "=" and "&" as separators and "#" as the end of the address, and leaves "+"
// as it stands. Everything that could be read as anything but itself is escaped.
eString queryValue(const eString &text)
{
	static const char hexDigits[] = "0123456789ABCDEF";
	eString out;
	out.reserve(text.size() + text.size() / 2);
	for (char c : text)
	{
		unsigned char byte = static_cast<unsigned char>(c);
		bool plain = byte > 0x20 && byte < 0x7f && !std::strchr("%&=#+?\"<>\\ ", c);
		if (plain)
			out += c;
		else
		{
			out += '%';
			out += hexDigits[byte >> 4];
			out += hexDigits[byte & 0x0f];
		}
	}
	return out;
}

// The listing text is the answer itself.
class AsItStands : public ListingDecoder
{
public:
	std::string_view decode(const char *data, size_t size, bool) override { return {data, size}; }
};

class LuaDialect : public VlcDialect
{
public:
	const char *name() const override { return "lua"; }

	// VLC 3 refuses every request without the password, the engine's own ones too.
	eString rawRequestHeaders(const eString &credentials) const override
	{
		return credentials.empty() ? eString() : basicAuthorizationHeader(credentials);
	}

	bool commandSucceeded(const char *answer) const override
	{
		return std::strstr(answer, "HTTP/1.1 200 OK") || std::strstr(answer, "HTTP/1.0 200 OK");
	}

	// A directory it cannot list comes as an HTML page with status 200.
	const char *listingEntryMark() const override { return "<element "; }
	const char *listingErrorMark() const override { return "<title>Error loading"; }

	// Names and paths come XML-escaped only: "a+b", "100%" and "C:\\films"
	// stand as they are, and go back to VLC as the same bytes.
	eString listingText(eString answer) const override { return answer; }
	std::unique_ptr<ListingDecoder> listingDecoder() const override { return std::make_unique<AsItStands>(); }

	EntryKind entryKind(const char *type) const override
	{
		if (std::strcmp(type, "dir") == 0)
			return EntryKind::directory;
		if (std::strcmp(type, "file") == 0)
			return EntryKind::file;
		return EntryKind::other;
	}

	// Options after a space in the input would be taken as part of the file
	// name here; the output chain goes in an option of its own.
	bool takesInputOptions() const override { return true; }

	// VLC 3's form: the scheme, the drive as an absolute path, and "#title:
	// chapter" for a DVD (no leading zero: VLC reads 08 as a bad octal number
	// and plays the first chapter), "#track" for an (S)VCD, whose entries VLC 3
	// offers as its tracks, counted from 0. A drive letter is the drive's root,
	// as VLC's own dialog on Windows writes it.
	eString discChapterAddress(Disc disc, const eString &drive, int n, bool) const override
	{
		const char *scheme = disc == Disc::dvd ? "dvdsimple://" : disc == Disc::vcd ? "vcd://" : "svcd://";
		eString path = drive;
		if (path.size() == 2 && path[1] == ':')
			path += "/";
		if (path.empty() || path[0] != '/')
			path = "/" + path;
		eString chapter = disc == Disc::dvd ? eString::format("#1:%d", n) : eString::format("#%d", n - 1);
		return scheme + path + chapter;
	}

	bool discChapterOf(const eString &address, Disc &disc, int &n) const override
	{
		Disc kind;
		if (address.left(12) == "dvdsimple://")
			kind = Disc::dvd;
		else if (address.left(6) == "vcd://")
			kind = Disc::vcd;
		else if (address.left(7) == "svcd://")
			kind = Disc::svcd;
		else
			return false;
		size_t mark = address.rfind('#');
		if (mark == eString::npos)
			return false;
		eString tail = address.mid(mark + 1);
		if (kind == Disc::dvd)
		{
			if (tail.left(2) != "1:")
				return false;
			tail = tail.mid(2);
		}
		if (tail.empty() || tail.size() > 2 || tail.find_first_not_of("0123456789") != eString::npos)
			return false;
		int number = atoi(tail.c_str()) + (kind == Disc::dvd ? 0 : 1);
		if (number < 1 || number > 99)
			return false;
		disc = kind;
		n = number;
		return true;
	}

	// Every option is a parameter of its own; VLC's Lua interface hands them
	// all to the input.
	eString playRequest(const eString &quotedInput, const eString &chain, const PlayOptions &options) const override
	{
		eString path =
			"requests/status.xml?command=in_play&input=" + quotedInput + "&option=" + queryValue(":sout=" + chain);
		if (options.cachingMs >= 0)
			path += "&option=" + queryValue(eString::format(":file-caching=%d", std::min(options.cachingMs, 60000)));
		if (options.oneAudioTrack)
		{
			path += "&option=" + queryValue(":no-sout-all");
			if (isLanguageCode(options.audioLanguage))
				path += "&option=" + queryValue(":audio-language=" + options.audioLanguage);
		}
		if (options.noSubtitles)
			path += "&option=" + queryValue(":no-sub-autodetect-file") + "&option=" + queryValue(":no-spu");
		else if (options.subtitleTrackId >= 0)
			path += "&option=" + queryValue(eString::format(":sub-track-id=%d", options.subtitleTrackId));
		if (options.startSeconds > 0)
			path += "&option=" + queryValue(eString::format(":start-time=%d", options.startSeconds)) + "&option=" +
					queryValue(":input-fast-seek");
		return path;
	}

	// Here the position is a fraction of the length.
	int positionPercent(const char *position) const override
	{
		return static_cast<int>(positionShare(position) * 100);
	}
	double positionShare(const char *position) const override
	{
		if (!position)
			return 0;
		double fraction = std::strtod(position, nullptr);
		if (!std::isfinite(fraction) || fraction <= 0)
			return 0;
		return std::min(fraction, 1.0);
	}

	const char *pictureSizeInfo() const override { return "Video resolution"; }

	// VLC 3 writes a description before the fourcc, "MPEG-4 Video (mp4v)", too
	// long for the infobar's field: the fourcc in the last parentheses is what
	// the classic interface reports. Anything else is kept as it stands.
	eString codecName(const char *codec) const override
	{
		eString text = codec ? eString(codec) : eString();
		size_t close = text.rfind(')');
		size_t open = close == eString::npos ? eString::npos : text.rfind('(', close);
		if (open == eString::npos || close + 1 != text.size())
			return text;
		eString fourcc = text.mid(open + 1, close - open - 1);
		while (!fourcc.empty() && fourcc[fourcc.size() - 1] == ' ')
			fourcc.erase(fourcc.size() - 1);
		return fourcc.empty() ? text : fourcc;
	}
};
} // namespace

const VlcDialect &luaDialect()
{
	static const LuaDialect dialect;
	return dialect;
}
