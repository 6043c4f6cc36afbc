// The web interface of VLC 0.8, for which the plug-in was first written.

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "vlc/unquote.h"
#include "vlc/vlcdialect.h"

namespace
{
// Every backslash written twice. Most answers hold none, and then the text is
// taken as it is; an answer may be megabytes long.
eString doubleBackslashes(eString text)
{
	size_t backslashes = size_t(std::count(text.begin(), text.end(), '\\'));
	if (backslashes == 0)
		return text;
	eString out;
	out.resize(text.size() + backslashes);
	char *to = out.data();
	for (char c : text)
	{
		*to++ = c;
		if (c == '\\')
			*to++ = c;
	}
	return out;
}

// listingText for an answer in pieces: the unquoted text of each piece, its
// backslashes doubled when it has any. The buffers are kept from piece to piece.
class UnquotedDoubled : public ListingDecoder
{
public:
	std::string_view decode(const char *data, size_t size, bool last) override
	{
		m_unquoted.clear();
		m_unquoter.unquote(data, size, last, m_unquoted);
		if (m_unquoted.find('\\') == eString::npos)
			return m_unquoted;
		m_doubled = doubleBackslashes(m_unquoted);
		return m_doubled;
	}

private:
	UrlUnquoter m_unquoter;
	eString m_unquoted;
	eString m_doubled;
};

class ClassicDialect : public VlcDialect
{
public:
	const char *name() const override { return "classic"; }

	// This interface knows no password on the requests the engine writes.
	eString rawRequestHeaders(const eString &) const override { return eString(); }

	bool commandSucceeded(const char *answer) const override { return std::strstr(answer, "HTTP/1.0 200 OK"); }

	// VLC lists a directory it knows with at least the element of its ".." entry;
	// a directory it cannot list gives its 404 page or some text without elements.
	const char *listingEntryMark() const override { return "<element type="; }
	const char *listingErrorMark() const override { return "<title>Error 404</title>"; }

	// The whole answer is unquoted, then its backslashes doubled; the names and
	// paths keep them doubled, and VLC takes them back so.
	eString listingText(eString answer) const override { return doubleBackslashes(unquoteUrl(answer)); }
	std::unique_ptr<ListingDecoder> listingDecoder() const override { return std::make_unique<UnquotedDoubled>(); }

	EntryKind entryKind(const char *type) const override
	{
		if (std::strcmp(type, "directory") == 0)
			return EntryKind::directory;
		if (std::strcmp(type, "file") == 0)
			return EntryKind::file;
		return EntryKind::other;
	}

	// The output chain rides in the input value, behind an escaped space.
	bool takesInputOptions() const override { return false; }

	// The scheme, the drive and "@title:chapter-": title 1 from chapter n on.
	eString discChapterAddress(Disc disc, const eString &drive, int n, bool mediaDrive) const override
	{
		const char *scheme = disc == Disc::dvd ? "dvdsimple" : disc == Disc::vcd ? "vcd" : "svcd";
		return eString(scheme) + (mediaDrive ? ":///" : "://") + drive + eString::format("@1:%02d-", n);
	}
	// VLC 0.8 tells nobody which chapter it plays.
	bool discChapterOf(const eString &, Disc &, int &) const override { return false; }

	eString playRequest(const eString &quotedInput, const eString &chain, const PlayOptions &) const override
	{
		return "requests/status.xml?command=in_play&input=" + quotedInput + "%20%3Asout%3D" + chain;
	}

	// A number beyond 0..100 comes only from a damaged answer: held to the ends.
	int positionPercent(const char *position) const override
	{
		if (!position)
			return 0;
		long long value = std::strtoll(position, nullptr, 10);
		return static_cast<int>(std::clamp<long long>(value, 0, 100));
	}
	double positionShare(const char *position) const override { return positionPercent(position) / 100.0; }

	// The German name under which VLC 0.8 reports the picture size, in UTF-8 as
	// the answer carries it.
	const char *pictureSizeInfo() const override { return "Aufl\xc3\xb6sung"; }

	// The fourcc alone, as the infobar's narrow field expects it.
	eString codecName(const char *codec) const override { return codec ? eString(codec) : eString(); }
};
} // namespace

const VlcDialect &classicDialect()
{
	static const ClassicDialect dialect;
	return dialect;
}
