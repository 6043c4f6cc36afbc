#ifndef VLC_VLCDIALECT_H
#define VLC_VLCDIALECT_H

#include <cstddef>
#include <memory>
#include <string_view>

#include "host/estring.h"
#include "vlc/vlcserver.h"

// Turns a browse answer that arrives in pieces into the text the listing
// parses, as VlcDialect::listingText turns the whole answer.
class ListingDecoder
{
public:
	virtual ~ListingDecoder() = default;
	// The listing text of the next piece of the answer, valid until the next
	// call; last says that the answer ends with this piece.
	virtual std::string_view decode(const char *data, size_t size, bool last) = 0;
};

// What differs between the generations of VLC's web interface: the classic one
// of VLC 0.8 and the Lua one of VLC 2 and 3. Everything the plug-in says to VLC
// or reads from it in a way that depends on the generation goes through the
// active dialect, so the rest of the plug-in is written once.
// What a start asks of VLC's input besides the output chain, where the dialect
// takes input options (VlcDialect::takesInputOptions).
struct PlayOptions
{
	// :file-caching, in ms (0 to 60000): VLC sends that much of the file at
	// transcoding speed first, then keeps that lead; -1 leaves VLC's default.
	int cachingMs = -1;
	// :start-time, in seconds, with :input-fast-seek (the key frame before it);
	// -1 from the beginning.
	int startSeconds = -1;
	// One audio track only (:no-sout-all): the first in audioLanguage (an ISO
	// 639-2 code such as "ger") when the input has one, else the input's
	// default track. A track the viewer chose goes to VLC by its command once
	// the input plays: :audio-track would leave an MP4's disabled track silent.
	bool oneAudioTrack = false;
	eString audioLanguage;
	// Subtitles off: none loaded from a file beside the input, none shown.
	bool noSubtitles = false;
	// Otherwise the subtitle track of this id (VlcTrack::id) when 0 or more,
	// else the one VLC picks (a .srt beside the input first).
	int subtitleTrackId = -1;
};

class VlcDialect
{
public:
	enum class EntryKind
	{
		other,
		directory,
		file,
	};

	virtual ~VlcDialect() = default;

	// "classic" or "lua", as the settings file's api attribute names it.
	virtual const char *name() const = 0;

	// The header lines, each ending in CRLF, that a request the engine writes
	// itself carries besides its request line; credentials are "user:pass" or empty.
	virtual eString rawRequestHeaders(const eString &credentials) const = 0;
	// Whether the web interface's answer to such a request reports success.
	virtual bool commandSucceeded(const char *answer) const = 0;

	// Whether a browse answer is a listing; otherwise VLC could not list the
	// directory. It is when it holds listingEntryMark and not listingErrorMark.
	bool validListing(const eString &answer) const;
	virtual const char *listingEntryMark() const = 0;
	virtual const char *listingErrorMark() const = 0;
	// A browse answer as the listing parses it: the classic interface sends
	// names and paths URL-encoded, the Lua one XML-escaped only, in UTF-8. The
	// names and paths parsed from it go back to VLC as they are. Taken by value:
	// an answer handed over with std::move is not copied when it stays as it is.
	virtual eString listingText(eString answer) const = 0;
	// The same for an answer read piece by piece.
	virtual std::unique_ptr<ListingDecoder> listingDecoder() const = 0;
	// What a browse element's type attribute makes of it.
	virtual EntryKind entryKind(const char *type) const = 0;

	// The request path, without its leading slash, that has VLC play quotedInput
	// transcoded by chain ("#transcode{...}:std{...}"), with options where the
	// dialect takes them (the classic one ignores them).
	virtual eString playRequest(const eString &quotedInput, const eString &chain, const PlayOptions &options) const = 0;
	eString playRequest(const eString &quotedInput, const eString &chain) const
	{
		return playRequest(quotedInput, chain, PlayOptions());
	}
	// The kinds of disc whose chapters the plug-in lists.
	enum class Disc
	{
		vcd,
		svcd,
		dvd,
	};
	// The address of chapter n (1 to 20) of the disc in drive (the settings'
	// cddrive: a drive letter such as "D:", a device, a mount point or an image).
	// mediaDrive: the listing's drive guard took the drive for one under /media,
	// which the classic address marks with a third slash.
	virtual eString discChapterAddress(Disc disc, const eString &drive, int n, bool mediaDrive) const = 0;
	// The disc and chapter of an address that discChapterAddress wrote, where
	// the dialect can tell afterwards which chapter VLC plays (the Lua one);
	// false for any other input.
	virtual bool discChapterOf(const eString &address, Disc &disc, int &n) const = 0;

	// Whether VLC takes input options with a start (the Lua interface): the
	// plug-in then starts with a lead, plays early, and seeks by restarting.
	virtual bool takesInputOptions() const = 0;

	// The percentage played, 0 to 100, from the text of the status answer's
	// position element.
	virtual int positionPercent(const char *position) const = 0;
	// The same as a share of the length, 0 to 1, as finely as VLC writes it.
	virtual double positionShare(const char *position) const = 0;
	// The name of the status information that carries the picture size.
	virtual const char *pictureSizeInfo() const = 0;
	// The codec as the infobar shows it, from the status information "Codec".
	virtual eString codecName(const char *codec) const = 0;
};

const VlcDialect &classicDialect();
const VlcDialect &luaDialect();

// The dialect in use; classic until one was chosen. Any thread may ask.
const VlcDialect &activeVlcDialect();
void setActiveVlcDialect(const VlcDialect &dialect);

// The dialect that an api attribute names, or null for none or an unknown name.
const VlcDialect *vlcDialectNamed(const eString &api);
// The dialect that an answer to "/requests/status.xml" shows: Lua's carries an
// apiversion element, the classic one does not.
const VlcDialect &vlcDialectOfStatus(const eString &answer);

// Chooses the dialect for a freshly loaded server set: the one its api
// attribute names, else the one VLC's status answer shows. Without an answer
// it is classic for now, and the next call asks again. With recheck false a
// decision made for the same address and port is kept without asking VLC;
// GUI thread only.
void chooseVlcDialect(const VlcServer &server, bool recheck);

// The credentials a server set sends: "user:pass" whenever it has a password,
// the user name possibly empty; empty without a password.
eString vlcCredentials(const VlcServer &server);

#endif
